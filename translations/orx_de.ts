<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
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
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 Std. %2 min</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>%1 von %n Datei fertig</numerusform>
            <numerusform>%1 von %n Dateien fertig</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>noch etwa %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>mehr als 99 h</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>Konvertiert Audio- und Videodateien mit FFmpeg. Hier genannte Dateien kommen in die Warteschlange.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>Bis zu &lt;N&gt; Dateien gleichzeitig konvertieren (1 bis %1, oder auto: so viele, wie die Kerne auslasten; Standard 1).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>Die Sprache &lt;CODE&gt; (%1) verwenden statt der des Systems oder der im Fenster gewählten.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>Zu konvertierende Dateien.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Weitere Informationen mit „%1 --help“.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs erwartet eine ganze Zahl von 1 bis %1 oder auto, nicht „%2“.</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language erwartet eines von %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>läuft bereits; --jobs gilt ab dem nächsten Start</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>Die hier genannten Dateien in &lt;FORMAT&gt; (%1) umwandeln und sofort beginnen; das Format des Fensters bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>Jede hier genannte Datei neben dem Original in dessen Ordner schreiben und sofort beginnen; nimmt dieser Ordner keine neue Datei an, in den Ausgabeordner.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>Das Menü „Umwandeln in“ der Dateimanager, deren Menüs dem Benutzer gehören (Thunar), hinzufügen (add) oder entfernen (remove), die eigenen Aktionen des Benutzers behalten, und beenden.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to nimmt eines von %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus nimmt add oder remove, nicht „%1“.</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>übersprungen, keine Mediendatei: %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>keine Eingabedateien.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>Teil %1/%2 erhält keine der %3 Eingaben.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>der Ausgabeordner ist kein Ordner: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>der Ausgabeordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>FFmpeg nicht gefunden: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Weitere Informationen mit „%1 --help“.</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>--to FORMAT ist erforderlich.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to erwartet eines von %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output braucht einen Ordner.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs erwartet eine ganze Zahl von 1 bis %1 oder auto, nicht „%2“.</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard erwartet K/N mit 1 &lt;= K &lt;= N (etwa 2/8), nicht „%1“.</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>kein PATH angegeben (mit - werden Pfade von der Standardeingabe gelesen).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality erwartet eines von %1, nicht „%2“.</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>Umwandeln in</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>In %1 umwandeln</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>Die ausgewählten Dateien in %1 umwandeln, jede neben ihr Original</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>Das Menü „Umwandeln in“ ist nicht in Thunar.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 ist keine Aktionsdatei von Thunar und blieb, wie sie ist: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>Das Menü „Umwandeln in“ wurde zu Thunar hinzugefügt (%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>Das Menü „Umwandeln in“ wurde aus Thunar entfernt (%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar zeigt es, sobald es neu gestartet wurde: thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>Die Dauer der Datei ließ sich nicht ermitteln.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Die Datei ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>Die konvertierte Datei enthält weder Audio noch Video; die Eingabe ist vielleicht beschädigt.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>Die Datei enthält kein Audio oder Video, das dieses Format aufnehmen kann.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>Audio oder Video dieser Datei liegt in einer Form vor, die FFmpeg nicht dekodieren kann.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>Unbekannter FFmpeg-Fehler</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>Die Ausgabedatei würde eine Eingabedatei überschreiben.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n weitere</numerusform>
            <numerusform>%n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>kein Audio oder Video</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>Name ist kein gültiges UTF-8</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n Datei nicht hinzugefügt: %1</numerusform>
            <numerusform>%n Dateien nicht hinzugefügt: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>Videodateien</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>Warteschlange (%n Datei)</numerusform>
            <numerusform>Warteschlange (%n Dateien)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Orrendel Medienkonverter</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Orrendel Medienkonverter</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Dateien durchsuchen</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ Konvertierung starten</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ Anhalten</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>Fehlerdetails: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Orrendel besuchen</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>Die Warteschlange der letzten Sitzung war nicht lesbar; sie wurde als %1 aufbewahrt.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>%n Datei aus der letzten Sitzung wiederhergestellt, die unerwartet endete.</numerusform>
            <numerusform>%n Dateien aus der letzten Sitzung wiederhergestellt, die unerwartet endete.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>MKV- oder MP4-Dateien auswählen</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>Ungültige Dateien</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>Wählen Sie gültige Mediendateien aus.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>Leeren nicht möglich</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>Eine Konvertierung läuft.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>Gleichzeitig</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>Die Sprache von ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>Systemsprache (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>Sprache ab dem nächsten Start von ORX: %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg fehlt</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Keine Dateien</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>Keine Dateien zum Konvertieren.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ Wird konvertiert...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>Alle Dateien verarbeitet.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>Die Warteschlange kann nicht mehr gespeichert werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>%n Datei wird konvertiert</numerusform>
            <numerusform>%n Dateien werden konvertiert</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>Diese Warteschlange kann nicht behalten werden: %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>„Umwandeln in“ im Menü von Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Details: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ Suche nach bereits konvertierten Dateien...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n von %1 Dateien wurde bereits konvertiert. Erneut konvertieren?</numerusform>
            <numerusform>%n von %1 Dateien wurden bereits konvertiert. Erneut konvertieren?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>Bereits konvertiert</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>Ersetzen: erneut konvertieren und die Ausgaben ersetzen. Überspringen: die früheren Ausgaben unverändert lassen.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>Die Warteschlange der letzten Sitzung war aus %1 nicht lesbar.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>%n Datei aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie wird wie damals in der Qualität „Klein“ nach %1 in %2 umgewandelt.</numerusform>
            <numerusform>%n Dateien aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie werden wie damals in der Qualität „Klein“ nach %1 in %2 umgewandelt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>%n Datei aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie wird wie damals in der Qualität „Hoch“ nach %1 in %2 umgewandelt.</numerusform>
            <numerusform>%n Dateien aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie werden wie damals in der Qualität „Hoch“ nach %1 in %2 umgewandelt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>%n Datei aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie wird wie damals in der Qualität „Wie die Quelle“ nach %1 in %2 umgewandelt.</numerusform>
            <numerusform>%n Dateien aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie werden wie damals in der Qualität „Wie die Quelle“ nach %1 in %2 umgewandelt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>%n Datei aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie wird wie damals in der Qualität „Ausgewogen“ nach %1 in %2 umgewandelt.</numerusform>
            <numerusform>%n Dateien aus der letzten Sitzung wiederhergestellt, die unerwartet endete. Sie werden wie damals in der Qualität „Ausgewogen“ nach %1 in %2 umgewandelt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Wie die Quelle</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgewogen</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>%1 aus der Warteschlange entfernen</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>in Warteschlange</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>wird konvertiert</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>fertig</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>Status: %1 (gespeichert als %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>Den vollständigen Bericht von FFmpeg anzeigen</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ nach %1: der Ordner des Originals nimmt keine neue Datei an</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1, nach %2: der Ordner des Originals nimmt keine neue Datei an</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ neben dem Original</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1, neben dem Original</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>Status: %1 (bereits konvertiert: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Gespeichert als %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>Bereits konvertiert und unverändert gelassen: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>Zeigen, wo die Ausgabe liegt</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>fertig · kopiert, nicht neu kodiert</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>fertig · Bild kopiert, Ton kodiert</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>fertig · Ton kopiert, Bild kodiert</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Angehalten: %1 von %n Datei konvertiert. Die übrigen bleiben in der Warteschlange.</numerusform>
            <numerusform>Angehalten: %1 von %n Dateien konvertiert. Die übrigen bleiben in der Warteschlange.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>Konvertierung angehalten</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n Datei konvertiert, %1 fehlgeschlagen</numerusform>
            <numerusform>%n Dateien konvertiert, %1 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n Datei konvertiert</numerusform>
            <numerusform>%n Dateien konvertiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
</context>
</TS>
