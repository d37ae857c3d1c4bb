<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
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
            <numerusform>%1 de %n archivo listo</numerusform>
            <numerusform>%1 de %n archivos listos</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>faltan unos %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>más de 99 h</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>Convierte archivos de audio y vídeo con FFmpeg. Los archivos indicados aquí se añaden a la cola de conversión.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>Convertir hasta &lt;N&gt; archivos a la vez (de 1 a %1, o auto: tantos como mantengan ocupados los núcleos; 1 por omisión).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>Usar el idioma &lt;CODE&gt; (%1) en lugar del idioma del sistema o del elegido en la ventana.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>Archivos que convertir.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Pruebe «%1 --help» para más información.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs admite un número entero de 1 a %1 o auto, no «%2».</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language admite uno de %1, no «%2».</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>ya se está ejecutando; --jobs se aplicará en el próximo inicio</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>Convertir los archivos indicados aquí a &lt;FORMAT&gt; (%1) y empezar enseguida; el formato de la ventana no cambia.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>Escribir cada archivo indicado aquí junto al original, en su carpeta, y empezar enseguida; si esa carpeta no admite archivos nuevos, en la carpeta de salida.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>Añadir (add) o quitar (remove) el menú «Convertir a» de los gestores de archivos cuyos menús son del usuario (Thunar), conservando sus propias acciones, y terminar.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to admite uno de %1, no «%2».</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus admite add o remove, no «%1».</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>aviso: %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>omitido, no es un archivo multimedia: %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>no hay archivos de entrada.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>la parte %1/%2 no recibe ninguna de las %3 entradas.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>la carpeta de salida no es una carpeta: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>no se pudo crear la carpeta de salida %1: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>no se encontró FFmpeg: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Pruebe «%1 --help» para más información.</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>--to FORMAT es obligatorio.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to admite uno de %1, no «%2».</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output necesita una carpeta.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs admite un número entero de 1 a %1 o auto, no «%2».</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard admite K/N con 1 &lt;= K &lt;= N (por ejemplo 2/8), no «%1».</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>no se indicó ningún PATH (use - para leer rutas de la entrada estándar).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality admite uno de %1, no «%2».</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>Convertir a</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Convertir a %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>Convertir los archivos seleccionados a %1, cada uno junto a su original</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>El menú «Convertir a» no está en Thunar.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 no es un archivo de acciones de Thunar y se dejó como estaba: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>Se añadió el menú «Convertir a» a Thunar (%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>Se quitó el menú «Convertir a» de Thunar (%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar lo muestra cuando se vuelve a iniciar: thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>No se pudo determinar la duración del archivo.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>El archivo está dañado o incompleto.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>El archivo convertido no contiene audio ni vídeo; puede que el original esté dañado.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>El archivo no contiene audio ni vídeo que este formato admita.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>El audio o el vídeo de este archivo está en un formato que FFmpeg no puede decodificar.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>Error desconocido de FFmpeg</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>El archivo de salida sobrescribiría un archivo de entrada.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n más</numerusform>
            <numerusform>%n más</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>no es audio ni vídeo</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>el nombre no es UTF-8 válido</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n archivo no añadido: %1</numerusform>
            <numerusform>%n archivos no añadidos: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>Archivos de vídeo</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Archivos de audio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Todos los archivos</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>Cola de conversión (%n archivo)</numerusform>
            <numerusform>Cola de conversión (%n archivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Conversor multimedia Orrendel</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Conversor multimedia Orrendel</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Seleccionar carpeta de salida</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ Iniciar conversión</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ Detener</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Limpiar todo</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>Detalles del error: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Visitar Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>No se pudo leer la cola de la última sesión; se ha guardado como %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>Se ha restaurado %n archivo de la última sesión, que terminó de forma inesperada.</numerusform>
            <numerusform>Se han restaurado %n archivos de la última sesión, que terminó de forma inesperada.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>Seleccionar archivos MKV o MP4</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>Archivos no válidos</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>Seleccione archivos multimedia válidos.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>No se puede limpiar</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>Conversión en curso.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>A la vez</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>El idioma de ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>Idioma del sistema (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>Idioma a partir del próximo inicio de ORX: %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>Falta FFmpeg</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>No se encontró %1.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>No hay archivos</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>No hay archivos que convertir.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ Convirtiendo...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>Se han procesado todos los archivos.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>La cola ya no se puede guardar: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Convirtiendo %n archivo</numerusform>
            <numerusform>Convirtiendo %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>Esta cola no se puede conservar: no se puede escribir en %1.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>«Convertir a» en el menú de Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Detalles: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ Buscando archivos ya convertidos...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n de %1 archivos ya se convirtió antes. ¿Convertirlo de nuevo?</numerusform>
            <numerusform>%n de %1 archivos ya se convirtieron antes. ¿Convertirlos de nuevo?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>Ya convertidos</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>Reemplazar: convertir de nuevo y reemplazar las salidas. Omitir: dejar las salidas anteriores como están.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>No se pudo leer la cola de la última sesión desde %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>Se ha restaurado %n archivo de la última sesión, que terminó de forma inesperada. Se convierte a %1 en %2, con calidad «Pequeña», como entonces.</numerusform>
            <numerusform>Se han restaurado %n archivos de la última sesión, que terminó de forma inesperada. Se convierten a %1 en %2, con calidad «Pequeña», como entonces.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>Se ha restaurado %n archivo de la última sesión, que terminó de forma inesperada. Se convierte a %1 en %2, con calidad «Alta», como entonces.</numerusform>
            <numerusform>Se han restaurado %n archivos de la última sesión, que terminó de forma inesperada. Se convierten a %1 en %2, con calidad «Alta», como entonces.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>Se ha restaurado %n archivo de la última sesión, que terminó de forma inesperada. Se convierte a %1 en %2, con calidad «Igual que el original», como entonces.</numerusform>
            <numerusform>Se han restaurado %n archivos de la última sesión, que terminó de forma inesperada. Se convierten a %1 en %2, con calidad «Igual que el original», como entonces.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>Se ha restaurado %n archivo de la última sesión, que terminó de forma inesperada. Se convierte a %1 en %2, con calidad «Equilibrada», como entonces.</numerusform>
            <numerusform>Se han restaurado %n archivos de la última sesión, que terminó de forma inesperada. Se convierten a %1 en %2, con calidad «Equilibrada», como entonces.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequeña</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Como el original</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Equilibrada</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Calidad:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>Quitar %1 de la cola</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>en cola</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>convirtiendo</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>completado</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>Estado: %1 (guardado como %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Estado: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>Mostrar el informe completo de FFmpeg</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ en %1: la carpeta del original no admite archivos nuevos</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1, en %2: la carpeta del original no admite archivos nuevos</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ junto al original</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1, junto al original</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>omitido</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>Estado: %1 (ya convertido: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Guardado como %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>Ya convertido y dejado como estaba: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>Mostrar dónde está la salida</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>completado · copiado, sin volver a codificar</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>completado · imagen copiada, sonido codificado</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>completado · sonido copiado, imagen codificada</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Detenido: %1 de %n archivo convertido. El resto sigue en la cola.</numerusform>
            <numerusform>Detenido: %1 de %n archivos convertidos. El resto sigue en la cola.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>Conversión detenida</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n archivo convertido, %1 con error</numerusform>
            <numerusform>%n archivos convertidos, %1 con error</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n archivo convertido</numerusform>
            <numerusform>%n archivos convertidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>Conversión completada</translation>
    </message>
</context>
</TS>
