<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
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
            <numerusform>%1 de %n arquivo concluído</numerusform>
            <numerusform>%1 de %n arquivos concluídos</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>faltam cerca de %1</translation>
    </message>
    <message>
        <source>more than 99 h</source>
        <translation>mais de 99 h</translation>
    </message>
</context>
<context>
    <name>orx::CommandLine</name>
    <message>
        <source>Converts audio and video files with FFmpeg. Files named here join the conversion queue.</source>
        <translation>Converte arquivos de áudio e vídeo com o FFmpeg. Os arquivos indicados aqui entram na fila de conversão.</translation>
    </message>
    <message>
        <source>Convert up to &lt;N&gt; files at the same time (1 to %1, or auto: as many as the cores keep busy; default 1).</source>
        <translation>Converter até &lt;N&gt; arquivos ao mesmo tempo (1 a %1, ou auto: quantos os núcleos comportarem; padrão 1).</translation>
    </message>
    <message>
        <source>Speak the language &lt;CODE&gt; (%1) rather than the system&apos;s or the one chosen in the window.</source>
        <translation>Usar o idioma &lt;CODE&gt; (%1) em vez do idioma do sistema ou do escolhido na janela.</translation>
    </message>
    <message>
        <source>Files to convert.</source>
        <translation>Arquivos a converter.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Experimente &apos;%1 --help&apos; para mais informações.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs aceita um número inteiro de 1 a %1 ou auto, não &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--language takes one of %1, not &apos;%2&apos;.</source>
        <translation>--language aceita um de %1, não &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>already running; --jobs applies to the next start</source>
        <translation>já está em execução; --jobs vale a partir da próxima inicialização</translation>
    </message>
    <message>
        <source>Convert the files named here to &lt;FORMAT&gt; (%1) and start at once; the window&apos;s own format stays as it is.</source>
        <translation>Converter os arquivos indicados aqui para &lt;FORMAT&gt; (%1) e começar imediatamente; o formato da janela não muda.</translation>
    </message>
    <message>
        <source>Write each of the files named here beside it, in its own folder, and start at once; where that folder takes no new file, in the output folder.</source>
        <translation>Gravar cada arquivo indicado aqui ao lado do original, na pasta dele, e começar imediatamente; se a pasta não aceitar arquivos novos, na pasta de saída.</translation>
    </message>
    <message>
        <source>add or remove the &quot;Convert to&quot; menu of the file managers whose menus are the user&apos;s own (Thunar), keeping the user&apos;s own actions, and end.</source>
        <translation>Adicionar (add) ou remover (remove) o menu &quot;Converter para&quot; dos gerenciadores de arquivos cujos menus são do usuário (Thunar), mantendo as ações dele, e encerrar.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to aceita um de %1, não &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>--file-manager-menus takes add or remove, not &apos;%1&apos;.</source>
        <translation>--file-manager-menus aceita add ou remove, não &quot;%1&quot;.</translation>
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
        <translation>ignorado, não é um arquivo de mídia: %1</translation>
    </message>
    <message>
        <source>no input files.</source>
        <translation>nenhum arquivo de entrada.</translation>
    </message>
    <message>
        <source>shard %1/%2 takes none of the %3 inputs.</source>
        <translation>a parte %1/%2 não recebe nenhuma das %3 entradas.</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <translation>a pasta de saída não é uma pasta: %1</translation>
    </message>
    <message>
        <source>could not make the output folder %1: %2</source>
        <translation>não foi possível criar a pasta de saída %1: %2</translation>
    </message>
    <message>
        <source>FFmpeg not found: %1</source>
        <translation>FFmpeg não encontrado: %1</translation>
    </message>
</context>
<context>
    <name>orx::ConvertOptions</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Experimente &apos;%1 --help&apos; para mais informações.</translation>
    </message>
    <message>
        <source>--to FORMAT is required.</source>
        <translation>--to FORMAT é obrigatório.</translation>
    </message>
    <message>
        <source>--to takes one of %1, not &apos;%2&apos;.</source>
        <translation>--to aceita um de %1, não &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--output needs a folder.</source>
        <translation>--output precisa de uma pasta.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 to %1 or auto, not &apos;%2&apos;.</source>
        <translation>--jobs aceita um número inteiro de 1 a %1 ou auto, não &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--shard takes K/N with 1 &lt;= K &lt;= N (such as 2/8), not &apos;%1&apos;.</source>
        <translation>--shard aceita K/N com 1 &lt;= K &lt;= N (como 2/8), não &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>no PATH given (use - to read paths from standard input).</source>
        <translation>nenhum PATH informado (use - para ler caminhos da entrada padrão).</translation>
    </message>
    <message>
        <source>--quality takes one of %1, not &apos;%2&apos;.</source>
        <translation>--quality aceita um de %1, não &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>orx::FileManagerMenus</name>
    <message>
        <source>Convert to</source>
        <translation>Converter para</translation>
    </message>
    <message>
        <source>Convert to %1</source>
        <translation>Converter para %1</translation>
    </message>
    <message>
        <source>Convert the selected files to %1, each beside its original</source>
        <translation>Converter os arquivos selecionados para %1, cada um ao lado do original</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Não é possível ler %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu is not in Thunar.</source>
        <translation>O menu &quot;Converter para&quot; não está no Thunar.</translation>
    </message>
    <message>
        <source>%1 is not a file of Thunar&apos;s actions, and was left as it is: %2</source>
        <translation>%1 não é um arquivo de ações do Thunar e foi deixado como estava: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Não é possível gravar %1: %2</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was added to Thunar (%1).</source>
        <translation>O menu &quot;Converter para&quot; foi adicionado ao Thunar (%1).</translation>
    </message>
    <message>
        <source>The &quot;Convert to&quot; menu was removed from Thunar (%1).</source>
        <translation>O menu &quot;Converter para&quot; foi removido do Thunar (%1).</translation>
    </message>
    <message>
        <source>Thunar shows it once it is started again: thunar -q</source>
        <translation>O Thunar mostra a mudança quando é iniciado de novo: thunar -q</translation>
    </message>
</context>
<context>
    <name>orx::JobResult</name>
    <message>
        <source>Could not determine file duration.</source>
        <translation>Não foi possível determinar a duração do arquivo.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>O arquivo está danificado ou incompleto.</translation>
    </message>
    <message>
        <source>The converted file holds no audio or video; the input may be damaged.</source>
        <translation>O arquivo convertido não contém áudio nem vídeo; o original pode estar danificado.</translation>
    </message>
    <message>
        <source>The file holds no audio or video that this format can take.</source>
        <translation>O arquivo não contém áudio nem vídeo que este formato aceite.</translation>
    </message>
    <message>
        <source>This file&apos;s audio or video is in a form FFmpeg cannot decode.</source>
        <translation>O áudio ou o vídeo deste arquivo está em um formato que o FFmpeg não consegue decodificar.</translation>
    </message>
    <message>
        <source>Unknown FFmpeg error</source>
        <translation>Erro desconhecido do FFmpeg</translation>
    </message>
    <message>
        <source>Output file would overwrite an input file.</source>
        <translation>O arquivo de saída substituiria um arquivo de entrada.</translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n outro</numerusform>
            <numerusform>mais %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>e mais %n</numerusform>
            <numerusform>e mais %n</numerusform>
        </translation>
    </message>
    <message>
        <source>not audio or video</source>
        <translation>não é áudio nem vídeo</translation>
    </message>
    <message>
        <source>name is not valid UTF-8</source>
        <translation>o nome não é UTF-8 válido</translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n arquivo não adicionado: %1</numerusform>
            <numerusform>%n arquivos não adicionados: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message>
        <source>Video files</source>
        <translation>Arquivos de vídeo</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Arquivos de áudio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Todos os arquivos</translation>
    </message>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>Fila de conversão (%n arquivo)</numerusform>
            <numerusform>Fila de conversão (%n arquivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>ORX - Orrendel Media Converter</source>
        <translation>ORX - Conversor de mídia Orrendel</translation>
    </message>
    <message>
        <source>Orrendel Media Converter</source>
        <translation>Conversor de mídia Orrendel</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Procurar arquivos</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Selecionar pasta de saída</translation>
    </message>
    <message>
        <source>▶️ Start Conversion</source>
        <translation>▶️ Iniciar conversão</translation>
    </message>
    <message>
        <source>⏹ Stop</source>
        <translation>⏹ Parar</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Error Details: %1</source>
        <translation>Detalhes do erro: %1</translation>
    </message>
    <message>
        <source>Visit Orrendel</source>
        <translation>Visitar a Orrendel</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read; it was kept as %1.</source>
        <translation>Não foi possível ler a fila da última sessão; ela foi guardada como %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>%n arquivo restaurado da última sessão, que terminou inesperadamente.</numerusform>
            <numerusform>%n arquivos restaurados da última sessão, que terminou inesperadamente.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select MKV or MP4 files</source>
        <translation>Selecionar arquivos MKV ou MP4</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>Arquivos inválidos</translation>
    </message>
    <message>
        <source>Select valid media files.</source>
        <translation>Selecione arquivos de mídia válidos.</translation>
    </message>
    <message>
        <source>Cannot Clear</source>
        <translation>Não é possível limpar</translation>
    </message>
    <message>
        <source>Conversion in progress.</source>
        <translation>Conversão em andamento.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>At once</source>
        <translation>Ao mesmo tempo</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>The language ORX speaks</source>
        <translation>O idioma do ORX</translation>
    </message>
    <message>
        <source>System language (%1)</source>
        <translation>Idioma do sistema (%1)</translation>
    </message>
    <message>
        <source>ORX will speak %1 from its next start.</source>
        <translation>Idioma a partir da próxima inicialização do ORX: %1.</translation>
    </message>
    <message>
        <source>FFmpeg Missing</source>
        <translation>FFmpeg ausente</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 não encontrado.</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Nenhum arquivo</translation>
    </message>
    <message>
        <source>No files to convert.</source>
        <translation>Nenhum arquivo para converter.</translation>
    </message>
    <message>
        <source>⏳ Converting...</source>
        <translation>⏳ Convertendo...</translation>
    </message>
    <message>
        <source>All files processed.</source>
        <translation>Todos os arquivos foram processados.</translation>
    </message>
    <message>
        <source>The queue can no longer be saved: %1</source>
        <translation>A fila não pode mais ser salva: %1</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Convertendo %n arquivo</numerusform>
            <numerusform>Convertendo %n arquivos</numerusform>
        </translation>
    </message>
    <message>
        <source>This queue cannot be kept: %1 cannot be written.</source>
        <translation>Esta fila não pode ser mantida: não é possível gravar %1.</translation>
    </message>
    <message>
        <source>&quot;Convert to&quot; in Thunar&apos;s menu</source>
        <translation>&quot;Converter para&quot; no menu do Thunar</translation>
    </message>
    <message>
        <source>Details: %1</source>
        <translation>Detalhes: %1</translation>
    </message>
    <message>
        <source>⏳ Looking for files converted before...</source>
        <translation>⏳ Procurando arquivos já convertidos...</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n de %1 arquivos já foi convertido antes. Convertê-lo de novo?</numerusform>
            <numerusform>%n de %1 arquivos já foram convertidos antes. Convertê-los de novo?</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted Before</source>
        <translation>Já convertidos</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Pular</translation>
    </message>
    <message>
        <source>Replace: convert again and replace the outputs. Skip: leave the outputs from before as they are.</source>
        <translation>Substituir: converter de novo e substituir as saídas. Pular: deixar as saídas anteriores como estão.</translation>
    </message>
    <message>
        <source>The last session&apos;s queue could not be read from %1.</source>
        <translation>Não foi possível ler a fila da última sessão de %1.</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>%n arquivo restaurado da última sessão, que terminou inesperadamente. Ele é convertido para %1 em %2, com qualidade &quot;Pequena&quot;, como antes.</numerusform>
            <numerusform>%n arquivos restaurados da última sessão, que terminou inesperadamente. Eles são convertidos para %1 em %2, com qualidade &quot;Pequena&quot;, como antes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>%n arquivo restaurado da última sessão, que terminou inesperadamente. Ele é convertido para %1 em %2, com qualidade &quot;Alta&quot;, como antes.</numerusform>
            <numerusform>%n arquivos restaurados da última sessão, que terminou inesperadamente. Eles são convertidos para %1 em %2, com qualidade &quot;Alta&quot;, como antes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>%n arquivo restaurado da última sessão, que terminou inesperadamente. Ele é convertido para %1 em %2, com qualidade &quot;Igual à origem&quot;, como antes.</numerusform>
            <numerusform>%n arquivos restaurados da última sessão, que terminou inesperadamente. Eles são convertidos para %1 em %2, com qualidade &quot;Igual à origem&quot;, como antes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>%n arquivo restaurado da última sessão, que terminou inesperadamente. Ele é convertido para %1 em %2, com qualidade &quot;Equilibrada&quot;, como antes.</numerusform>
            <numerusform>%n arquivos restaurados da última sessão, que terminou inesperadamente. Eles são convertidos para %1 em %2, com qualidade &quot;Equilibrada&quot;, como antes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequena</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Igual à origem</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Equilibrada</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualidade:</translation>
    </message>
</context>
<context>
    <name>orx::QueueView</name>
    <message>
        <source>Remove %1 from the queue</source>
        <translation>Remover %1 da fila</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>na fila</translation>
    </message>
    <message>
        <source>converting</source>
        <translation>convertendo</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>concluído</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erro</translation>
    </message>
    <message>
        <source>Status: %1 (saved as %2)</source>
        <translation>Status: %1 (salvo como %2)</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erro: %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Show FFmpeg&apos;s whole report</source>
        <translation>Mostrar o relatório completo do FFmpeg</translation>
    </message>
    <message>
        <source>→ into %1: the original&apos;s folder takes no new file</source>
        <translation>→ em %1: a pasta do original não aceita arquivos novos</translation>
    </message>
    <message>
        <source>→ %1, into %2: the original&apos;s folder takes no new file</source>
        <translation>→ %1, em %2: a pasta do original não aceita arquivos novos</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>→ beside the original</source>
        <translation>→ ao lado do original</translation>
    </message>
    <message>
        <source>→ %1, beside the original</source>
        <translation>→ %1, ao lado do original</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>pulado</translation>
    </message>
    <message>
        <source>Status: %1 (converted before: %2)</source>
        <translation>Status: %1 (já convertido: %2)</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Salvo como %1</translation>
    </message>
    <message>
        <source>Converted before, and left as it was: %1</source>
        <translation>Já convertido e deixado como estava: %1</translation>
    </message>
    <message>
        <source>Show where the output is</source>
        <translation>Mostrar onde está a saída</translation>
    </message>
    <message>
        <source>completed · copied, not encoded again</source>
        <translation>concluído · copiado, sem recodificar</translation>
    </message>
    <message>
        <source>completed · picture copied, sound encoded</source>
        <translation>concluído · imagem copiada, som codificado</translation>
    </message>
    <message>
        <source>completed · sound copied, picture encoded</source>
        <translation>concluído · som copiado, imagem codificada</translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Parado: %1 de %n arquivo convertido. Os demais continuam na fila.</numerusform>
            <numerusform>Parado: %1 de %n arquivos convertidos. Os demais continuam na fila.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Stopped</source>
        <translation>Conversão interrompida</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n arquivo convertido, %1 com falha</numerusform>
            <numerusform>%n arquivos convertidos, %1 com falha</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n arquivo convertido</numerusform>
            <numerusform>%n arquivos convertidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion Complete</source>
        <translation>Conversão concluída</translation>
    </message>
</context>
</TS>
