<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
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
            <numerusform>%1 di %n file completato</numerusform>
            <numerusform>%1 di %n file completati</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>circa %1 rimanenti</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>più di 99 h</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>Converte file audio e video con FFmpeg. I file indicati qui vengono aggiunti alla coda di conversione.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>Converti fino a &lt;N&gt; file contemporaneamente (da 1 a %1, o auto: quanti ne tengono occupati i core; predefinito 1).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>Usa la lingua &lt;CODE&gt; (%1) invece di quella del sistema o di quella scelta nella finestra.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>File da convertire.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Provare &apos;%1 --help&apos; per maggiori informazioni.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs accetta un numero intero da 1 a %1 o auto, non &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language accetta uno tra %1, non &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>già in esecuzione; --jobs vale dal prossimo avvio</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>Convertire i file indicati qui in &lt;FORMAT&gt; (%1) e iniziare subito; il formato della finestra resta com&apos;è.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>Scrivere ogni file indicato qui accanto all&apos;originale, nella sua cartella, e iniziare subito; se la cartella non accetta nuovi file, nella cartella di destinazione.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>Aggiungere (add) o rimuovere (remove) il menu «Converti in» dei file manager i cui menu sono dell&apos;utente (Thunar), conservando le sue azioni, e terminare.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to accetta uno tra %1, non «%2».</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus accetta add o remove, non «%1».</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>avviso: %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>saltato, non è un file multimediale: %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>nessun file di ingresso.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>la parte %1/%2 non riceve nessuno dei %3 ingressi.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>la cartella di destinazione non è una cartella: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>impossibile creare la cartella di destinazione %1: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>FFmpeg non trovato: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Provare &apos;%1 --help&apos; per maggiori informazioni.</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>--to FORMAT è obbligatorio.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to accetta uno tra %1, non &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output richiede una cartella.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs accetta un numero intero da 1 a %1 o auto, non &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard accetta K/N con 1 &lt;= K &lt;= N (ad esempio 2/8), non &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>nessun PATH indicato (usare - per leggere i percorsi dallo standard input).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality accetta uno tra %1, non «%2».</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>Converti in</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Converti in %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>Convertire i file selezionati in %1, ciascuno accanto al suo originale</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>Il menu «Converti in» non è in Thunar.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 non è un file di azioni di Thunar ed è stato lasciato com&apos;era: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>Il menu «Converti in» è stato aggiunto a Thunar (%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>Il menu «Converti in» è stato rimosso da Thunar (%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar lo mostra dopo essere stato riavviato: thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>Impossibile determinare la durata del file.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Il file è danneggiato o incompleto.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>Il file convertito non contiene né audio né video; l&apos;originale potrebbe essere danneggiato.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>Il file non contiene audio o video che questo formato possa accogliere.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>L&apos;audio o il video di questo file è in una forma che FFmpeg non sa decodificare.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>Errore FFmpeg sconosciuto</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>Il file di uscita sovrascriverebbe un file di ingresso.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n altro</numerusform>
            <numerusform>altri %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>e %n altro</numerusform>
            <numerusform>e altri %n</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>né audio né video</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>il nome non è UTF-8 valido</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n file non aggiunto: %1</numerusform>
            <numerusform>%n file non aggiunti: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>File video</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>File audio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tutti i file</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>Coda di conversione (%n file)</numerusform>
            <numerusform>Coda di conversione (%n file)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Convertitore multimediale Orrendel</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Convertitore multimediale Orrendel</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Sfoglia file</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Seleziona cartella di uscita</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ Avvia conversione</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ Interrompi</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Rimuovi tutti</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>Dettagli dell&apos;errore: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Visita Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>Non è stato possibile leggere la coda dell&apos;ultima sessione; è stata conservata come %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>Ripristinato %n file dall&apos;ultima sessione, terminata in modo imprevisto.</numerusform>
            <numerusform>Ripristinati %n file dall&apos;ultima sessione, terminata in modo imprevisto.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>Seleziona file MKV o MP4</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>File non validi</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>Seleziona file multimediali validi.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>Impossibile svuotare</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>Conversione in corso.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>Contemporaneamente</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>La lingua di ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>Lingua di sistema (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>Lingua dal prossimo avvio di ORX: %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg mancante</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 non trovato.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Nessun file</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>Nessun file da convertire.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ Conversione...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>Tutti i file sono stati elaborati.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>Non è più possibile salvare la coda: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Conversione di %n file</numerusform>
            <numerusform>Conversione di %n file</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>Questa coda non può essere conservata: impossibile scrivere %1.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>«Converti in» nel menu di Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Dettagli: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ Ricerca dei file già convertiti...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n file su %1 è già stato convertito. Convertirlo di nuovo?</numerusform>
            <numerusform>%n file su %1 sono già stati convertiti. Convertirli di nuovo?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>Già convertiti</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Salta</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>Sostituisci: converti di nuovo e sostituisci i file di uscita. Salta: lascia invariati i file di uscita precedenti.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>Non è stato possibile leggere la coda dell&apos;ultima sessione da %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>Ripristinato %n file dall&apos;ultima sessione, terminata in modo imprevisto. Viene convertito in %1 in %2, con qualità «Piccola», come allora.</numerusform>
            <numerusform>Ripristinati %n file dall&apos;ultima sessione, terminata in modo imprevisto. Vengono convertiti in %1 in %2, con qualità «Piccola», come allora.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>Ripristinato %n file dall&apos;ultima sessione, terminata in modo imprevisto. Viene convertito in %1 in %2, con qualità «Alta», come allora.</numerusform>
            <numerusform>Ripristinati %n file dall&apos;ultima sessione, terminata in modo imprevisto. Vengono convertiti in %1 in %2, con qualità «Alta», come allora.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>Ripristinato %n file dall&apos;ultima sessione, terminata in modo imprevisto. Viene convertito in %1 in %2, con qualità «Come l&apos;originale», come allora.</numerusform>
            <numerusform>Ripristinati %n file dall&apos;ultima sessione, terminata in modo imprevisto. Vengono convertiti in %1 in %2, con qualità «Come l&apos;originale», come allora.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>Ripristinato %n file dall&apos;ultima sessione, terminata in modo imprevisto. Viene convertito in %1 in %2, con qualità «Bilanciata», come allora.</numerusform>
            <numerusform>Ripristinati %n file dall&apos;ultima sessione, terminata in modo imprevisto. Vengono convertiti in %1 in %2, con qualità «Bilanciata», come allora.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Piccola</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Come l&apos;originale</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Bilanciata</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualità:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>Rimuovi %1 dalla coda</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>in coda</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>in conversione</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>completato</translation>
    </message>
    <message>
        <source>error</source>
        <translation>errore</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>Stato: %1 (salvato come %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Stato: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Errore: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Dettagli</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>Mostra il rapporto completo di FFmpeg</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ in %1: la cartella dell&apos;originale non accetta nuovi file</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1, in %2: la cartella dell&apos;originale non accetta nuovi file</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ accanto all&apos;originale</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1, accanto all&apos;originale</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>saltato</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>Stato: %1 (già convertito: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Salvato come %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>Già convertito e lasciato com&apos;era: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>Mostra dove si trova il file di uscita</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>completato · copiato, senza ricodifica</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>completato · immagine copiata, audio codificato</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>completato · audio copiato, immagine codificata</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Interrotto: %1 di %n file convertito. Gli altri restano in coda.</numerusform>
            <numerusform>Interrotto: %1 di %n file convertiti. Gli altri restano in coda.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>Conversione interrotta</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n file convertito, %1 non riusciti</numerusform>
            <numerusform>%n file convertiti, %1 non riusciti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n file convertito</numerusform>
            <numerusform>%n file convertiti</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>Conversione completata</translation>
    </message>
</context>
</TS>
