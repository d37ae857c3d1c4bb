<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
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
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>Готово: %1 из %n файла</numerusform>
            <numerusform>Готово: %1 из %n файлов</numerusform>
            <numerusform>Готово: %1 из %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>осталось около %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>более 99 ч</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>Конвертирует аудио- и видеофайлы с помощью FFmpeg. Указанные здесь файлы добавляются в очередь конвертации.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>Конвертировать до &lt;N&gt; файлов одновременно (от 1 до %1 или auto: столько, сколько загрузят ядра; по умолчанию 1).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>Использовать язык &lt;CODE&gt; (%1) вместо системного или выбранного в окне.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>Файлы для конвертации.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Подробнее: «%1 --help».</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs принимает целое число от 1 до %1 или auto, а не «%2».</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language принимает одно из значений %1, а не «%2».</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>уже запущено; --jobs подействует при следующем запуске</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>Преобразовать указанные здесь файлы в &lt;FORMAT&gt; (%1) и сразу начать; формат окна не меняется.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>Записать каждый указанный файл рядом с исходным, в его папку, и сразу начать; если в эту папку нельзя записать новый файл — в папку вывода.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>Добавить (add) или убрать (remove) меню «Преобразовать в» файловых менеджеров, меню которых принадлежат пользователю (Thunar), сохранив его собственные действия, и завершить работу.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to принимает одно из значений %1, а не «%2».</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus принимает add или remove, а не «%1».</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>предупреждение: %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>пропущено, не медиафайл: %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>нет входных файлов.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>часть %1/%2 не получает ни одного из %3 входных файлов.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>папка назначения не является папкой: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>не удалось создать папку вывода %1: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>FFmpeg не найден: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Подробнее: «%1 --help».</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>требуется --to FORMAT.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to принимает одно из значений %1, а не «%2».</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>для --output нужна папка.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs принимает целое число от 1 до %1 или auto, а не «%2».</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard принимает K/N, где 1 &lt;= K &lt;= N (например, 2/8), а не «%1».</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>не указан PATH (используйте -, чтобы читать пути со стандартного ввода).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality принимает одно из значений %1, а не «%2».</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>Преобразовать в</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Преобразовать в %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>Преобразовать выбранные файлы в %1, каждый рядом с исходным</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>Меню «Преобразовать в» в Thunar отсутствует.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 — не файл действий Thunar, он оставлен как есть: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>Меню «Преобразовать в» добавлено в Thunar (%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>Меню «Преобразовать в» убрано из Thunar (%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar покажет это после перезапуска: thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>Не удалось определить длительность файла.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Файл повреждён или неполон.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>Сконвертированный файл не содержит ни аудио, ни видео; возможно, исходный файл повреждён.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>В файле нет аудио или видео, которые может принять этот формат.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>Аудио или видео этого файла записано в виде, который FFmpeg не может декодировать.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>Неизвестная ошибка FFmpeg</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>Выходной файл перезаписал бы входной.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>ещё %n</numerusform>
            <numerusform>ещё %n</numerusform>
            <numerusform>ещё %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>не аудио и не видео</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>имя не в кодировке UTF-8</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n файл не добавлен: %1</numerusform>
            <numerusform>%n файла не добавлены: %1</numerusform>
            <numerusform>%n файлов не добавлено: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>Видеофайлы</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Аудиофайлы</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>Очередь конвертации (%n файл)</numerusform>
            <numerusform>Очередь конвертации (%n файла)</numerusform>
            <numerusform>Очередь конвертации (%n файлов)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Конвертер медиафайлов Orrendel</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Конвертер медиафайлов Orrendel</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Обзор файлов</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Выбрать папку вывода</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ Начать конвертацию</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ Остановить</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>Подробности ошибки: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Сайт Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>Не удалось прочитать очередь прошлого сеанса; она сохранена как %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>Восстановлен %n файл из прошлого сеанса, который завершился неожиданно.</numerusform>
            <numerusform>Восстановлено %n файла из прошлого сеанса, который завершился неожиданно.</numerusform>
            <numerusform>Восстановлено %n файлов из прошлого сеанса, который завершился неожиданно.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>Выберите файлы MKV или MP4</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>Недопустимые файлы</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>Выберите допустимые медиафайлы.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>Невозможно очистить</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>Идёт конвертация.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>Одновременно</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>Язык интерфейса ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>Язык системы (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>Язык со следующего запуска ORX: %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg отсутствует</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 не найден.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Нет файлов</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>Нет файлов для конвертации.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ Конвертация...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>Все файлы обработаны.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>Очередь больше не удаётся сохранить: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Конвертируется %n файл</numerusform>
            <numerusform>Конвертируются %n файла</numerusform>
            <numerusform>Конвертируются %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>Эту очередь нельзя сохранить: невозможно записать %1.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>«Преобразовать в» в меню Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Подробности: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ Поиск уже сконвертированных файлов...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n из %1 файлов уже был сконвертирован. Сконвертировать снова?</numerusform>
            <numerusform>%n из %1 файлов уже были сконвертированы. Сконвертировать снова?</numerusform>
            <numerusform>%n из %1 файлов уже были сконвертированы. Сконвертировать снова?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>Уже сконвертированы</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>Заменить: сконвертировать снова и заменить результаты. Пропустить: оставить прежние результаты как есть.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>Не удалось прочитать очередь прошлого сеанса из %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>Восстановлен %n файл из прошлого сеанса, который завершился неожиданно. Он будет преобразован в %1 в папку %2 с качеством «Компактное», как тогда.</numerusform>
            <numerusform>Восстановлено %n файла из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Компактное», как тогда.</numerusform>
            <numerusform>Восстановлено %n файлов из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Компактное», как тогда.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>Восстановлен %n файл из прошлого сеанса, который завершился неожиданно. Он будет преобразован в %1 в папку %2 с качеством «Высокое», как тогда.</numerusform>
            <numerusform>Восстановлено %n файла из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Высокое», как тогда.</numerusform>
            <numerusform>Восстановлено %n файлов из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Высокое», как тогда.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>Восстановлен %n файл из прошлого сеанса, который завершился неожиданно. Он будет преобразован в %1 в папку %2 с качеством «Как в источнике», как тогда.</numerusform>
            <numerusform>Восстановлено %n файла из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Как в источнике», как тогда.</numerusform>
            <numerusform>Восстановлено %n файлов из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Как в источнике», как тогда.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>Восстановлен %n файл из прошлого сеанса, который завершился неожиданно. Он будет преобразован в %1 в папку %2 с качеством «Сбалансированное», как тогда.</numerusform>
            <numerusform>Восстановлено %n файла из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Сбалансированное», как тогда.</numerusform>
            <numerusform>Восстановлено %n файлов из прошлого сеанса, который завершился неожиданно. Они будут преобразованы в %1 в папку %2 с качеством «Сбалансированное», как тогда.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Компактное</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокое</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Как в источнике</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Сбалансированное</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Качество:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>Удалить %1 из очереди</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>в очереди</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>конвертируется</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>готово</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>Состояние: %1 (сохранено как %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Состояние: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Ошибка: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>Показать полный отчёт FFmpeg</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ в %1: в папку исходного файла нельзя записать новый файл</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1, в %2: в папку исходного файла нельзя записать новый файл</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ рядом с исходным</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1, рядом с исходным</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>пропущено</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>Состояние: %1 (уже сконвертировано: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Сохранено как %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>Уже сконвертировано и оставлено как есть: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>Показать, где результат</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>готово · скопировано без перекодирования</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>готово · картинка скопирована, звук закодирован</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>готово · звук скопирован, картинка закодирована</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Остановлено: сконвертировано %1 из %n файла. Остальные остаются в очереди.</numerusform>
            <numerusform>Остановлено: сконвертировано %1 из %n файлов. Остальные остаются в очереди.</numerusform>
            <numerusform>Остановлено: сконвертировано %1 из %n файлов. Остальные остаются в очереди.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>Конвертация остановлена</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>Сконвертирован %n файл, с ошибкой: %1</numerusform>
            <numerusform>Сконвертировано %n файла, с ошибкой: %1</numerusform>
            <numerusform>Сконвертировано %n файлов, с ошибкой: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>Сконвертирован %n файл</numerusform>
            <numerusform>Сконвертировано %n файла</numerusform>
            <numerusform>Сконвертировано %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>Конвертация завершена</translation>
    </message>
</context>
</TS>
