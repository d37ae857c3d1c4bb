<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>orx::BatchEstimate</name>
    <message>
        <source>%1 s</source>
        <translation>%1 ث</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 د</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 س</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 س %2 د</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>اكتمل %1 من %n ملف</numerusform>
            <numerusform>اكتمل %1 من ملف واحد</numerusform>
            <numerusform>اكتمل %1 من ملفين</numerusform>
            <numerusform>اكتمل %1 من %n ملفات</numerusform>
            <numerusform>اكتمل %1 من %n ملفًا</numerusform>
            <numerusform>اكتمل %1 من %n ملف</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>يتبقى نحو %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>أكثر من 99 ساعة</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>يحوّل ملفات الصوت والفيديو باستخدام FFmpeg. تُضاف الملفات المذكورة هنا إلى قائمة التحويل.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>تحويل ما يصل إلى &lt;N&gt; ملفات في وقت واحد (من 1 إلى %1، أو auto: بقدر ما تشغله الأنوية؛ الافتراضي 1).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>استخدام اللغة &lt;CODE&gt; (%1) بدلًا من لغة النظام أو اللغة المختارة في النافذة.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>الملفات المراد تحويلها.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>جرّب &apos;%1 --help&apos; لمزيد من المعلومات.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>يقبل --jobs عددًا صحيحًا من 1 إلى %1 أو auto، وليس &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>يقبل --language واحدًا من %1، وليس &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>البرنامج قيد التشغيل بالفعل؛ يسري --jobs عند التشغيل التالي</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>تحويل الملفات المذكورة هنا إلى &lt;FORMAT&gt; (%1) والبدء فورًا؛ يبقى تنسيق النافذة كما هو.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>كتابة كل ملف مذكور هنا بجانب الأصل في مجلده والبدء فورًا؛ وإن لم يقبل ذلك المجلد ملفًا جديدًا ففي مجلد الإخراج.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>إضافة (add) أو إزالة (remove) قائمة «تحويل إلى» في مديري الملفات الذين قوائمهم للمستخدم نفسه (Thunar)، مع الإبقاء على إجراءات المستخدم، ثم الإنهاء.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>يقبل ‎--to واحدًا من %1، وليس «%2».</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>يقبل ‎--file-manager-menus القيمة add أو remove، وليس «%1».</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>تحذير: %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>تم التخطي، ليس ملف وسائط: %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>لا توجد ملفات إدخال.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>الجزء %1/%2 لا يتلقى أيًّا من المدخلات الـ %3.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>مجلد الإخراج ليس مجلدًا: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>تعذّر إنشاء مجلد الإخراج %1: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>لم يُعثر على FFmpeg: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>جرّب &apos;%1 --help&apos; لمزيد من المعلومات.</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>الخيار --to FORMAT مطلوب.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>يقبل --to واحدًا من %1، وليس &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>يحتاج --output إلى مجلد.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>يقبل --jobs عددًا صحيحًا من 1 إلى %1 أو auto، وليس &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>يقبل --shard الصيغة K/N حيث 1 &lt;= K &lt;= N (مثل 2/8)، وليس &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>لم يُحدَّد PATH (استخدم - لقراءة المسارات من الدخل القياسي).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>يقبل ‎--quality واحدًا من %1، وليس «%2».</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>تحويل إلى</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>تحويل إلى %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>تحويل الملفات المحددة إلى %1، كلٌّ بجانب أصله</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>تعذّرت قراءة %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>قائمة «تحويل إلى» ليست في Thunar.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 ليس ملف إجراءات Thunar، وتُرك كما هو: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>تعذّرت كتابة %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>أُضيفت قائمة «تحويل إلى» إلى Thunar ‏(%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>أُزيلت قائمة «تحويل إلى» من Thunar ‏(%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>سيُظهر Thunar ذلك بعد تشغيله من جديد: thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>تعذّر تحديد مدة الملف.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>الملف تالف أو غير مكتمل.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>لا يحتوي الملف المحوّل على صوت أو فيديو؛ قد يكون ملف الإدخال تالفًا.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>لا يحتوي الملف على صوت أو فيديو تقبله هذه الصيغة.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>صوت هذا الملف أو الفيديو فيه بصيغة لا يستطيع FFmpeg فك ترميزها.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>خطأ غير معروف من FFmpeg</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>سيكتب ملف الإخراج فوق ملف إدخال.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n ملف آخر</numerusform>
            <numerusform>ملف آخر</numerusform>
            <numerusform>ملفان آخران</numerusform>
            <numerusform>%n ملفات أخرى</numerusform>
            <numerusform>%n ملفًا آخر</numerusform>
            <numerusform>%n ملف آخر</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>و%n ملف آخر</numerusform>
            <numerusform>وملف آخر</numerusform>
            <numerusform>وملفان آخران</numerusform>
            <numerusform>و%n ملفات أخرى</numerusform>
            <numerusform>و%n ملفًا آخر</numerusform>
            <numerusform>و%n ملف آخر</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>ليس صوتًا ولا فيديو</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>الاسم ليس UTF-8 صالحًا</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>لم يُضف %n ملف: %1</numerusform>
            <numerusform>لم يُضف ملف واحد: %1</numerusform>
            <numerusform>لم يُضف ملفان: %1</numerusform>
            <numerusform>لم تُضف %n ملفات: %1</numerusform>
            <numerusform>لم يُضف %n ملفًا: %1</numerusform>
            <numerusform>لم يُضف %n ملف: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>ملفات الفيديو</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>ملفات الصوت</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>كل الملفات</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>قائمة التحويل (لا ملفات)</numerusform>
            <numerusform>قائمة التحويل (ملف واحد)</numerusform>
            <numerusform>قائمة التحويل (ملفان)</numerusform>
            <numerusform>قائمة التحويل (%n ملفات)</numerusform>
            <numerusform>قائمة التحويل (%n ملفًا)</numerusform>
            <numerusform>قائمة التحويل (%n ملف)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - محوّل الوسائط من Orrendel</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>محوّل الوسائط من Orrendel</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>صيغة الإخراج:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>استعراض الملفات</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>اختيار مجلد الإخراج</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ بدء التحويل</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ إيقاف</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>مسح الكل</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>تفاصيل الخطأ: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>زيارة Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>تعذّرت قراءة قائمة الجلسة السابقة؛ حُفظت باسم %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع.</numerusform>
            <numerusform>استُعيد ملف واحد من الجلسة السابقة التي انتهت بشكل غير متوقع.</numerusform>
            <numerusform>استُعيد ملفان من الجلسة السابقة التي انتهت بشكل غير متوقع.</numerusform>
            <numerusform>استُعيدت %n ملفات من الجلسة السابقة التي انتهت بشكل غير متوقع.</numerusform>
            <numerusform>استُعيد %n ملفًا من الجلسة السابقة التي انتهت بشكل غير متوقع.</numerusform>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>اختيار ملفات MKV أو MP4</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>ملفات غير صالحة</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>اختر ملفات وسائط صالحة.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>تعذّر المسح</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>التحويل جارٍ.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>في آن واحد</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>لغة ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>لغة النظام (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>لغة ORX بدءًا من التشغيل التالي: %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg مفقود</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>لم يُعثر على %1.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>لا توجد ملفات</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>لا توجد ملفات لتحويلها.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ جارٍ التحويل...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>تمت معالجة كل الملفات.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>لم يعد من الممكن حفظ قائمة الانتظار: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>جارٍ تحويل %n ملف</numerusform>
            <numerusform>جارٍ تحويل ملف واحد</numerusform>
            <numerusform>جارٍ تحويل ملفين</numerusform>
            <numerusform>جارٍ تحويل %n ملفات</numerusform>
            <numerusform>جارٍ تحويل %n ملفًا</numerusform>
            <numerusform>جارٍ تحويل %n ملف</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>لا يمكن الاحتفاظ بهذه القائمة: تتعذر الكتابة في %1.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>«تحويل إلى» في قائمة Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>التفاصيل: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ جارٍ البحث عن ملفات حُوّلت من قبل...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n من %1 ملف حُوّل من قبل. هل تريد تحويلها مرة أخرى؟</numerusform>
            <numerusform>ملف واحد من %1 حُوّل من قبل. هل تريد تحويله مرة أخرى؟</numerusform>
            <numerusform>ملفان من %1 حُوّلا من قبل. هل تريد تحويلهما مرة أخرى؟</numerusform>
            <numerusform>%n ملفات من %1 حُوّلت من قبل. هل تريد تحويلها مرة أخرى؟</numerusform>
            <numerusform>%n ملفًا من %1 حُوّل من قبل. هل تريد تحويلها مرة أخرى؟</numerusform>
            <numerusform>%n ملف من %1 حُوّل من قبل. هل تريد تحويلها مرة أخرى؟</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>حُوّلت من قبل</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>استبدال</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>تخطٍّ</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>استبدال: التحويل مرة أخرى واستبدال المخرجات. تخطٍّ: ترك المخرجات السابقة كما هي.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>تعذّرت قراءة قائمة الجلسة السابقة من %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «صغيرة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملف واحد من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويله إلى %1 في %2 بالجودة «صغيرة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملفان من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلهما إلى %1 في %2 بالجودة «صغيرة» كما كان من قبل.</numerusform>
            <numerusform>استُعيدت %n ملفات من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «صغيرة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملفًا من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «صغيرة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «صغيرة» كما كان من قبل.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «عالية» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملف واحد من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويله إلى %1 في %2 بالجودة «عالية» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملفان من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلهما إلى %1 في %2 بالجودة «عالية» كما كان من قبل.</numerusform>
            <numerusform>استُعيدت %n ملفات من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «عالية» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملفًا من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «عالية» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «عالية» كما كان من قبل.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «مثل المصدر» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملف واحد من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويله إلى %1 في %2 بالجودة «مثل المصدر» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملفان من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلهما إلى %1 في %2 بالجودة «مثل المصدر» كما كان من قبل.</numerusform>
            <numerusform>استُعيدت %n ملفات من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «مثل المصدر» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملفًا من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «مثل المصدر» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «مثل المصدر» كما كان من قبل.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «متوازنة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملف واحد من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويله إلى %1 في %2 بالجودة «متوازنة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد ملفان من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلهما إلى %1 في %2 بالجودة «متوازنة» كما كان من قبل.</numerusform>
            <numerusform>استُعيدت %n ملفات من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «متوازنة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملفًا من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «متوازنة» كما كان من قبل.</numerusform>
            <numerusform>استُعيد %n ملف من الجلسة السابقة التي انتهت بشكل غير متوقع. سيتم تحويلها إلى %1 في %2 بالجودة «متوازنة» كما كان من قبل.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>صغيرة</translation>
    </message>
    <message>
        <source>High</source>
        <translation>عالية</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>مثل المصدر</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>متوازنة</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>الجودة:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>إزالة %1 من القائمة</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>في الانتظار</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>قيد التحويل</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>مكتمل</translation>
    </message>
    <message>
        <source>error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>الحالة: %1 (حُفظ باسم %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>الحالة: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>خطأ: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>عرض تقرير FFmpeg كاملًا</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>← إلى %1: مجلد الأصل لا يقبل ملفًا جديدًا</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>← %1، إلى %2: مجلد الأصل لا يقبل ملفًا جديدًا</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>← %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>← بجانب الأصل</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>← %1، بجانب الأصل</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>تم التخطي</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>الحالة: %1 (حُوّل من قبل: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>حُفظ باسم %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>حُوّل من قبل وتُرك كما هو: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>إظهار مكان المخرج</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>مكتمل · نُسخ دون إعادة ترميز</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>مكتمل · نُسخت الصورة ورُمّز الصوت</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>مكتمل · نُسخ الصوت ورُمّزت الصورة</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>توقف بعد تحويل %1 من %n ملف. البقية ما زالت في القائمة.</numerusform>
            <numerusform>توقف بعد تحويل %1 من ملف واحد. البقية ما زالت في القائمة.</numerusform>
            <numerusform>توقف بعد تحويل %1 من ملفين. البقية ما زالت في القائمة.</numerusform>
            <numerusform>توقف بعد تحويل %1 من %n ملفات. البقية ما زالت في القائمة.</numerusform>
            <numerusform>توقف بعد تحويل %1 من %n ملفًا. البقية ما زالت في القائمة.</numerusform>
            <numerusform>توقف بعد تحويل %1 من %n ملف. البقية ما زالت في القائمة.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>توقف التحويل</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>لم يُحوَّل أي ملف، وفشل %1</numerusform>
            <numerusform>حُوّل ملف واحد، وفشل %1</numerusform>
            <numerusform>حُوّل ملفان، وفشل %1</numerusform>
            <numerusform>حُوّلت %n ملفات، وفشل %1</numerusform>
            <numerusform>حُوّل %n ملفًا، وفشل %1</numerusform>
            <numerusform>حُوّل %n ملف، وفشل %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>لم يُحوَّل أي ملف</numerusform>
            <numerusform>حُوّل ملف واحد</numerusform>
            <numerusform>حُوّل ملفان</numerusform>
            <numerusform>حُوّلت %n ملفات</numerusform>
            <numerusform>حُوّل %n ملفًا</numerusform>
            <numerusform>حُوّل %n ملف</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>اكتمل التحويل</translation>
    </message>
</context>
</TS>
