// A program that converts one file with the conversion run and nothing else, for a test to kill
// in the middle of it or to see end: run_victim FFMPEG INPUT OUTPUT_FOLDER. It prints "converted"
// once the run is over, then returns from main as any program does.
#include <QCoreApplication>
#include <cstdio>

#include "conversion_run.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) return 2;
    orx::ConversionQueue queue(args[3]);
    queue.append({orx::make_job(args[2])});
    orx::conversion_worker(queue, args[1], {[](const orx::JobPtr&) {}, [](const orx::RunEnd&) {}},
                           {});
    std::puts("converted");
    std::fflush(stdout);
    return 0;
}
