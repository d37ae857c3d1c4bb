<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>orx::BatchEstimate</name>
    <message numerus="yes">
        <source>%1 of %n files done</source>
        <translation>
            <numerusform>%1 of %n files done</numerusform>
            <numerusform>%1 of %n files done</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::LeftOutFiles</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n more</numerusform>
            <numerusform>%n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files not added: %1</source>
        <translation>
            <numerusform>%n file not added: %1</numerusform>
            <numerusform>%n files not added: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::MediaConverterApp</name>
    <message numerus="yes">
        <source>Conversion Queue (%n files)</source>
        <translation>
            <numerusform>Conversion Queue (%n files)</numerusform>
            <numerusform>Conversion Queue (%n files)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly.</source>
        <translation>
            <numerusform>Restored %n file from the last session, which ended unexpectedly.</numerusform>
            <numerusform>Restored %n files from the last session, which ended unexpectedly.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Converting %n file</numerusform>
            <numerusform>Converting %n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were converted before. Convert them again?</source>
        <translation>
            <numerusform>%n of %1 files was converted before. Convert it again?</numerusform>
            <numerusform>%n of %1 files were converted before. Convert them again?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</source>
        <translation>
            <numerusform>Restored %n file from the last session, which ended unexpectedly. It converts to %1 at Small in %2, as then.</numerusform>
            <numerusform>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Small in %2, as then.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</source>
        <translation>
            <numerusform>Restored %n file from the last session, which ended unexpectedly. It converts to %1 at High in %2, as then.</numerusform>
            <numerusform>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at High in %2, as then.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</source>
        <translation>
            <numerusform>Restored %n file from the last session, which ended unexpectedly. It converts to %1, same as source, in %2, as then.</numerusform>
            <numerusform>Restored %n files from the last session, which ended unexpectedly. They convert to %1, same as source, in %2, as then.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</source>
        <translation>
            <numerusform>Restored %n file from the last session, which ended unexpectedly. It converts to %1 at Balanced in %2, as then.</numerusform>
            <numerusform>Restored %n files from the last session, which ended unexpectedly. They convert to %1 at Balanced in %2, as then.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orx::RunNotice</name>
    <message numerus="yes">
        <source>Stopped after converting %1 of %n files. The rest are still in the queue.</source>
        <translation>
            <numerusform>Stopped after converting %1 of %n file. The rest are still in the queue.</numerusform>
            <numerusform>Stopped after converting %1 of %n files. The rest are still in the queue.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted, %1 failed</source>
        <translation>
            <numerusform>%n file converted, %1 failed</numerusform>
            <numerusform>%n files converted, %1 failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n file converted</numerusform>
            <numerusform>%n files converted</numerusform>
        </translation>
    </message>
</context>
</TS>
