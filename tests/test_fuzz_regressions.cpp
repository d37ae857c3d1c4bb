#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "fuzz_targets.h"

using namespace orx::fuzz;

namespace {

const QString kSource = QStringLiteral(ORX_SOURCE_DIR);

// The folders whose files a target is run on: its seeds, the inputs that once broke it, and for
// the probe the reports of the stream plan's tests, which are FFmpeg's own words too.
QStringList folders_of(const QString& target) {
    QStringList folders{kSource + "/fuzz/corpus/" + target,
                        kSource + "/fuzz/regressions/" + target};
    if (target == u"probe") folders << kSource + "/tests/data/probe";
    return folders;
}

QStringList files_in(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

int target_index(const QString& name) {
    for (int i = 0; i < int(std::size(kTargets)); ++i)
        if (name == QLatin1String(kTargets[i].name)) return i;
    return -1;
}

}  // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT
  private slots:
    // Each target has seeds to start from, so that the table below is never empty for one.
    void every_target_has_seeds_data() {
        QTest::addColumn<QString>("target");
        for (const Target& target : kTargets) QTest::newRow(target.name) << target.name;
    }
    void every_target_has_seeds() {
        QFETCH(QString, target);
        QVERIFY(!files_in(kSource + "/fuzz/corpus/" + target).isEmpty());
    }

    void kept_inputs_keep_every_promise_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        for (const Target& target : kTargets) {
            for (const QString& folder : folders_of(target.name)) {
                for (const QString& file : files_in(folder)) {
                    const QString row = QString::fromLatin1(target.name) + u'/' +
                                        QDir(kSource).relativeFilePath(file);
                    QTest::newRow(qPrintable(row)) << QString::fromLatin1(target.name) << file;
                }
            }
        }
    }
    void kept_inputs_keep_every_promise() {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(input.errorString()));
        const QByteArray bytes = input.readAll();
        const int index = target_index(target);
        QVERIFY(index >= 0);
        try {
            kTargets[index].body(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 size_t(bytes.size()));
        } catch (const InvariantBroken& broken) {
            QFAIL(broken.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "test_fuzz_regressions.moc"
