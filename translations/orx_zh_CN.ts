<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 小时 %2 分钟</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>已完成 %1/%n 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>剩余约 %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>超过 99 小时</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>使用 FFmpeg 转换音频和视频文件。此处列出的文件将加入转换队列。</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>同时转换最多 &lt;N&gt; 个文件（1 到 %1，或 auto：按处理器核心能承担的数量；默认 1）。</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>使用语言 &lt;CODE&gt;（%1），而不是系统语言或在窗口中选择的语言。</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>要转换的文件。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>运行“%1 --help”了解更多信息。</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs 需要 1 到 %1 之间的整数或 auto，而不是“%2”。</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language 须为 %1 之一，而不是“%2”。</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>已在运行；--jobs 将在下次启动时生效</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>将此处列出的文件转换为 &lt;FORMAT&gt;（%1）并立即开始；窗口自身的格式保持不变。</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>将此处列出的每个文件写在原文件旁（其所在文件夹）并立即开始；该文件夹无法写入新文件时，写入输出文件夹。</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>添加（add）或移除（remove）菜单由用户自己维护的文件管理器（Thunar）中的“转换为”菜单，保留用户自己的操作，然后结束。</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to 只接受 %1 之一，而不是“%2”。</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus 只接受 add 或 remove，而不是“%1”。</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>警告：%1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>已跳过，不是媒体文件：%1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>没有输入文件。</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>分片 %1/%2 未分到 %3 个输入中的任何一个。</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>输出文件夹不是文件夹：%1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>无法创建输出文件夹 %1：%2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>未找到 FFmpeg：%1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>运行“%1 --help”了解更多信息。</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>必须指定 --to FORMAT。</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to 须为 %1 之一，而不是“%2”。</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output 需要一个文件夹。</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs 需要 1 到 %1 之间的整数或 auto，而不是“%2”。</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard 须为 K/N 且 1 &lt;= K &lt;= N（如 2/8），而不是“%1”。</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>未指定 PATH（使用 - 从标准输入读取路径）。</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality 只接受 %1 之一，而不是“%2”。</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>转换为</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>转换为 %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>将所选文件转换为 %1，各自放在原文件旁</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>Thunar 中没有“转换为”菜单。</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 不是 Thunar 的操作文件，已保持原样：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>已将“转换为”菜单添加到 Thunar（%1）。</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>已从 Thunar 移除“转换为”菜单（%1）。</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar 重新启动后才会显示：thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>无法确定文件时长。</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>文件已损坏或不完整。</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>转换后的文件不含音频或视频；输入文件可能已损坏。</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>该文件不含此格式可接受的音频或视频。</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>此文件的音频或视频格式 FFmpeg 无法解码。</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>未知的 FFmpeg 错误</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>输出文件会覆盖某个输入文件。</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>另外 %n 个</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>以及另外 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>不是音频或视频</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>名称不是有效的 UTF-8</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n 个文件未添加：%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>视频文件</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>音频文件</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>所有文件</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>转换队列（%n 个文件）</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Orrendel 媒体转换器</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Orrendel 媒体转换器</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>输出格式：</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>浏览文件</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ 开始转换</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ 停止</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>错误详情：%1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>访问 Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>无法读取上次会话的队列；已将其保存为 %1。</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>已从意外结束的上次会话中恢复 %n 个文件。</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>选择 MKV 或 MP4 文件</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>无效文件</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>请选择有效的媒体文件。</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>无法清除</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>正在转换。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>同时转换</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>ORX 的界面语言</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>系统语言（%1）</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>ORX 下次启动时的语言：%1。</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>缺少 FFmpeg</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>未找到 %1。</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>没有文件</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>没有要转换的文件。</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ 正在转换...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>所有文件已处理。</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>无法再保存队列：%1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>正在转换 %n 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>无法保留此队列：无法写入 %1。</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>Thunar 菜单中的“转换为”</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>详情：%1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ 正在查找已转换过的文件...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%1 个文件中有 %n 个已转换过。要重新转换吗？</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>已转换过</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>替换：重新转换并替换输出文件。跳过：保留之前的输出文件不变。</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>无法从 %1 读取上次会话的队列。</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>已从意外结束的上次会话中恢复 %n 个文件。它们将像当时一样以“小”质量转换为 %1，保存到 %2。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>已从意外结束的上次会话中恢复 %n 个文件。它们将像当时一样以“高”质量转换为 %1，保存到 %2。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>已从意外结束的上次会话中恢复 %n 个文件。它们将像当时一样以“与源相同”质量转换为 %1，保存到 %2。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>已从意外结束的上次会话中恢复 %n 个文件。它们将像当时一样以“均衡”质量转换为 %1，保存到 %2。</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>与源相同</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>质量：</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>从队列中移除 %1</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>排队中</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>转换中</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>状态：%1（另存为 %2）</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>状态：%1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>错误：%1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>显示 FFmpeg 的完整报告</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ 写入 %1：原文件所在文件夹无法写入新文件</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1，写入 %2：原文件所在文件夹无法写入新文件</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ 放在原文件旁</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1，放在原文件旁</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>已跳过</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>状态：%1（之前已转换：%2）</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>已保存为 %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>之前已转换，保持原样：%1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>显示输出文件的位置</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>已完成 · 已复制，未重新编码</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>已完成 · 画面已复制，声音已编码</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>已完成 · 声音已复制，画面已编码</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>已停止：已转换 %1/%n 个文件。其余文件仍在队列中。</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>转换已停止</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>已转换 %n 个文件，%1 个失败</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>已转换 %n 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>转换完成</translation>
    </message>
</context>
</TS>
