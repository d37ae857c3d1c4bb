<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>orx::BatchEstimate</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>%1 sur %n fichier traité</numerusform>
            <numerusform>%1 sur %n fichiers traités</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>encore environ %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>plus de 99 h</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>Convertit des fichiers audio et vidéo avec FFmpeg. Les fichiers indiqués ici rejoignent la file de conversion.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>Convertir jusqu&apos;à &lt;N&gt; fichiers en même temps (1 à %1, ou auto : autant que les cœurs en occupent ; 1 par défaut).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>Utiliser la langue &lt;CODE&gt; (%1) plutôt que celle du système ou celle choisie dans la fenêtre.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>Fichiers à convertir.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Essayez « %1 --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs attend un nombre entier de 1 à %1 ou auto, pas « %2 ».</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language attend l&apos;un de %1, pas « %2 ».</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>déjà en cours d&apos;exécution ; --jobs s&apos;appliquera au prochain démarrage</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>Convertir les fichiers nommés ici en &lt;FORMAT&gt; (%1) et commencer aussitôt ; le format de la fenêtre reste tel quel.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>Écrire chaque fichier nommé ici à côté de l&apos;original, dans son dossier, et commencer aussitôt ; si ce dossier n&apos;accepte aucun nouveau fichier, dans le dossier de sortie.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>Ajouter (add) ou retirer (remove) le menu « Convertir en » des gestionnaires de fichiers dont les menus appartiennent à l&apos;utilisateur (Thunar), en gardant ses propres actions, puis terminer.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to prend l&apos;un de %1, pas « %2 ».</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus prend add ou remove, pas « %1 ».</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>avertissement : %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>ignoré, pas un fichier multimédia : %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>aucun fichier d&apos;entrée.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>la part %1/%2 ne reçoit aucune des %3 entrées.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>le dossier de sortie n&apos;est pas un dossier : %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>impossible de créer le dossier de sortie %1 : %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>FFmpeg introuvable : %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Essayez « %1 --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>--to FORMAT est obligatoire.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to attend l&apos;un de %1, pas « %2 ».</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output demande un dossier.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs attend un nombre entier de 1 à %1 ou auto, pas « %2 ».</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard attend K/N avec 1 &lt;= K &lt;= N (par exemple 2/8), pas « %1 ».</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>aucun PATH indiqué (utilisez - pour lire les chemins sur l&apos;entrée standard).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality attend l&apos;un de %1, pas « %2 ».</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>Convertir en</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Convertir en %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>Convertir les fichiers choisis en %1, chacun à côté de son original</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>Le menu « Convertir en » n&apos;est pas dans Thunar.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 n&apos;est pas un fichier d&apos;actions de Thunar et a été laissé tel quel : %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>Le menu « Convertir en » a été ajouté à Thunar (%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>Le menu « Convertir en » a été retiré de Thunar (%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar l’affiche une fois relancé : thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>Impossible de déterminer la durée du fichier.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Le fichier est endommagé ou incomplet.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>Le fichier converti ne contient ni audio ni vidéo ; le fichier d&apos;origine est peut-être endommagé.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>Le fichier ne contient aucun audio ni vidéo que ce format puisse accueillir.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>L&apos;audio ou la vidéo de ce fichier est dans une forme que FFmpeg ne sait pas décoder.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>Erreur FFmpeg inconnue</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>Le fichier de sortie écraserait un fichier d&apos;entrée.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n autre</numerusform>
            <numerusform>%n autres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>ni audio ni vidéo</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>le nom n&apos;est pas en UTF-8 valide</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n fichier non ajouté : %1</numerusform>
            <numerusform>%n fichiers non ajoutés : %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>Fichiers vidéo</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Fichiers audio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>File de conversion (%n fichier)</numerusform>
            <numerusform>File de conversion (%n fichiers)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Convertisseur multimédia Orrendel</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Convertisseur multimédia Orrendel</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ Lancer la conversion</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ Arrêter</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>Détails de l&apos;erreur : %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Visiter Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>La file de la dernière session n&apos;a pas pu être lue ; elle a été conservée sous %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>%n fichier restauré de la dernière session, qui s&apos;est terminée de façon inattendue.</numerusform>
            <numerusform>%n fichiers restaurés de la dernière session, qui s&apos;est terminée de façon inattendue.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>Choisir des fichiers MKV ou MP4</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>Fichiers non valides</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>Choisissez des fichiers multimédias valides.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>Impossible d&apos;effacer</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>Conversion en cours.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>En même temps</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>La langue d&apos;ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>Langue du système (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>Langue au prochain démarrage d&apos;ORX : %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg manquant</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 introuvable.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Aucun fichier</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>Aucun fichier à convertir.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ Conversion...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>Tous les fichiers ont été traités.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>La file d’attente ne peut plus être enregistrée : %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Conversion de %n fichier</numerusform>
            <numerusform>Conversion de %n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>Cette file ne peut pas être conservée : impossible d’écrire %1.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>« Convertir en » dans le menu de Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Détails : %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ Recherche des fichiers déjà convertis...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n fichier sur %1 a déjà été converti. Le convertir à nouveau ?</numerusform>
            <numerusform>%n fichiers sur %1 ont déjà été convertis. Les convertir à nouveau ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>Déjà converti</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>Remplacer : convertir à nouveau et remplacer les sorties. Ignorer : laisser les sorties existantes telles quelles.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>La file de la dernière session n&apos;a pas pu être lue depuis %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>%n fichier restauré de la dernière session, qui s&apos;est terminée de façon inattendue. Il est converti en %1 dans %2, en qualité « Petite », comme alors.</numerusform>
            <numerusform>%n fichiers restaurés de la dernière session, qui s&apos;est terminée de façon inattendue. Ils sont convertis en %1 dans %2, en qualité « Petite », comme alors.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>%n fichier restauré de la dernière session, qui s&apos;est terminée de façon inattendue. Il est converti en %1 dans %2, en qualité « Haute », comme alors.</numerusform>
            <numerusform>%n fichiers restaurés de la dernière session, qui s&apos;est terminée de façon inattendue. Ils sont convertis en %1 dans %2, en qualité « Haute », comme alors.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>%n fichier restauré de la dernière session, qui s&apos;est terminée de façon inattendue. Il est converti en %1 dans %2, en qualité « Identique à la source », comme alors.</numerusform>
            <numerusform>%n fichiers restaurés de la dernière session, qui s&apos;est terminée de façon inattendue. Ils sont convertis en %1 dans %2, en qualité « Identique à la source », comme alors.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>%n fichier restauré de la dernière session, qui s&apos;est terminée de façon inattendue. Il est converti en %1 dans %2, en qualité « Équilibrée », comme alors.</numerusform>
            <numerusform>%n fichiers restaurés de la dernière session, qui s&apos;est terminée de façon inattendue. Ils sont convertis en %1 dans %2, en qualité « Équilibrée », comme alors.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Comme la source</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Équilibrée</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualité :</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>Retirer %1 de la file</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>en attente</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>conversion en cours</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>État : %1 (enregistré sous %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>État : %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>Afficher le rapport complet de FFmpeg</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ dans %1 : le dossier de l&apos;original n&apos;accepte aucun nouveau fichier</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1, dans %2 : le dossier de l&apos;original n&apos;accepte aucun nouveau fichier</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ à côté de l&apos;original</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1, à côté de l&apos;original</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>ignoré</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>État : %1 (déjà converti : %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Enregistré sous %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>Déjà converti, laissé tel quel : %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>Montrer où se trouve la sortie</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>terminé · copié, sans réencodage</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>terminé · image copiée, son encodé</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>terminé · son copié, image encodée</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Arrêté : %1 sur %n fichier converti. Les autres restent dans la file.</numerusform>
            <numerusform>Arrêté : %1 sur %n fichiers convertis. Les autres restent dans la file.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>Conversion arrêtée</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n fichier converti, %1 en échec</numerusform>
            <numerusform>%n fichiers convertis, %1 en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n fichier converti</numerusform>
            <numerusform>%n fichiers convertis</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>Conversion terminée</translation>
    </message>
</context>
</TS>
