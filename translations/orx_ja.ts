<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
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
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 時間</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 時間 %2 分</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>%n 件中 %1 件完了</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>残り約 %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>99 時間以上</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>FFmpeg で音声ファイルと動画ファイルを変換します。ここで指定したファイルは変換キューに追加されます。</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>最大 &lt;N&gt; 個のファイルを同時に変換します (1～%1、または auto: コアを使い切る数だけ。既定は 1)。</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>システムの言語やウィンドウで選んだ言語の代わりに、言語 &lt;CODE&gt; (%1) を使います。</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>変換するファイル。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>詳しくは &apos;%1 --help&apos; を実行してください。</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs には 1～%1 の整数か auto を指定します (&apos;%2&apos; は使えません)。</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language には %1 のいずれかを指定します (&apos;%2&apos; は使えません)。</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>すでに実行中です。--jobs は次回の起動から有効になります</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>ここで指定したファイルを &lt;FORMAT&gt;（%1）に変換し、すぐに開始します。ウィンドウの形式は変わりません。</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>ここで指定した各ファイルを元のファイルと同じフォルダーに書き出し、すぐに開始します。そのフォルダーに新しいファイルを作れない場合は出力フォルダーに書き出します。</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>メニューがユーザー自身のものであるファイルマネージャー（Thunar）の「変換先」メニューを追加（add）または削除（remove）し、ユーザー自身のアクションは残して終了します。</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to には %1 のいずれかを指定します。「%2」は指定できません。</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus には add または remove を指定します。「%1」は指定できません。</translation>
    </message>
</context>
<context>
    <name>orx::ConvertCommand</name>
    <message>
        <source>warning: %1</source>
        <translation>警告: %1</translation>
    </message>
    <message>
        <source>skipped, not a media file: %1</source>
        <translation>スキップしました (メディア ファイルではありません): %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>入力ファイルがありません。</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>シャード %1/%2 には %3 個の入力のどれも割り当てられません。</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>出力フォルダーがフォルダーではありません: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>出力フォルダー %1 を作成できませんでした: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>FFmpeg が見つかりません: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>詳しくは &apos;%1 --help&apos; を実行してください。</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>--to FORMAT は必須です。</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to には %1 のいずれかを指定します (&apos;%2&apos; は使えません)。</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output にはフォルダーを指定します。</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs には 1～%1 の整数か auto を指定します (&apos;%2&apos; は使えません)。</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard には 1 &lt;= K &lt;= N の K/N を指定します (例: 2/8。&apos;%1&apos; は使えません)。</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>PATH が指定されていません (標準入力からパスを読むには - を使います)。</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality には %1 のいずれかを指定します。「%2」は指定できません。</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>変換先</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>%1 に変換</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>選択したファイルを %1 に変換し、それぞれ元のファイルの隣に保存します</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 を読み込めません：%2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>Thunar に「変換先」メニューはありません。</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 は Thunar のアクションファイルではないため、そのままにしました：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 に書き込めません：%2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>「変換先」メニューを Thunar に追加しました（%1）。</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>「変換先」メニューを Thunar から削除しました（%1）。</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>Thunar を起動し直すと表示されます：thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>ファイルの長さを判別できませんでした。</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>ファイルが破損しているか、不完全です。</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>変換後のファイルに音声も動画も含まれていません。入力ファイルが破損している可能性があります。</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>このファイルには、この形式に入れられる音声や動画がありません。</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>このファイルの音声または動画は、FFmpeg でデコードできない形式です。</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>不明な FFmpeg エラー</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>出力ファイルが入力ファイルを上書きしてしまいます。</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>ほか %n 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>ほか %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>音声でも動画でもありません</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>名前が正しい UTF-8 ではありません</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n 個のファイルを追加しませんでした: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>動画ファイル</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>音声ファイル</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>すべてのファイル</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>変換キュー (%n 個のファイル)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Orrendel メディア コンバーター</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Orrendel メディア コンバーター</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>出力形式:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>ファイルを参照</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>出力フォルダーを選択</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ 変換を開始</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ 停止</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>すべてクリア</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>エラーの詳細: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Orrendel のサイトへ</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>前回のセッションのキューを読み込めませんでした。%1 として保存しました。</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>予期せず終了した前回のセッションから %n 個のファイルを復元しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>MKV または MP4 ファイルを選択</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>無効なファイル</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>有効なメディア ファイルを選択してください。</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>クリアできません</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>変換中です。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>同時に変換</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>ORX の表示言語</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>システムの言語 (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>次回の起動からの ORX の言語: %1。</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg がありません</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 が見つかりません。</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>ファイルがありません</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>変換するファイルがありません。</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ 変換中...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>すべてのファイルを処理しました。</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>キューを保存できなくなりました: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>%n 個のファイルを変換中</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>このキューは保持できません: %1 に書き込めません。</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>Thunar のメニューに「変換先」</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>詳細: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ 変換済みのファイルを探しています...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%1 個のファイルのうち %n 個は変換済みです。もう一度変換しますか?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>変換済み</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>置き換え: もう一度変換して出力を置き換えます。スキップ: 以前の出力をそのまま残します。</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>前回のセッションのキューを %1 から読み込めませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>予期せず終了した前回のセッションから %n 個のファイルを復元しました。前回と同じく品質「小サイズ」で %1 に変換して %2 に保存します。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>予期せず終了した前回のセッションから %n 個のファイルを復元しました。前回と同じく品質「高画質」で %1 に変換して %2 に保存します。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>予期せず終了した前回のセッションから %n 個のファイルを復元しました。前回と同じく品質「ソースと同じ」で %1 に変換して %2 に保存します。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>予期せず終了した前回のセッションから %n 個のファイルを復元しました。前回と同じく品質「バランス」で %1 に変換して %2 に保存します。</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>小サイズ</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高画質</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>ソースと同じ</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>バランス</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>品質:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>%1 をキューから削除</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>待機中</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>変換中</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>状態: %1 (%2 として保存)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>状態: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>エラー: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>FFmpeg のレポート全体を表示</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ %1 へ：元のファイルのフォルダーに新しいファイルを作れません</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1、%2 へ：元のファイルのフォルダーに新しいファイルを作れません</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ 元のファイルの隣</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1、元のファイルの隣</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>状態: %1 (変換済み: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>%1 として保存</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>変換済みのためそのまま残しました: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>出力の場所を表示</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>完了 · コピー (再エンコードなし)</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>完了 · 映像はコピー、音声はエンコード</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>完了 · 音声はコピー、映像はエンコード</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>停止しました: %n 個中 %1 個のファイルを変換しました。残りはキューに残っています。</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>変換を停止しました</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n 個のファイルを変換しました。%1 個は失敗しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n 個のファイルを変換しました</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>変換が完了しました</translation>
    </message>
</context>
</TS>
