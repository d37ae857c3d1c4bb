// libFuzzer's entry points for one target, chosen by ORX_FUZZ_BODY when compiled.
#include <QCoreApplication>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The programs read their command lines under an application object, as here; it needs no
    // display.
    static QCoreApplication application(*argc, *argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return orx::fuzz::ORX_FUZZ_BODY(data, size);
}
