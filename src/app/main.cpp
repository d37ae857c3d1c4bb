#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "command_line.h"
#include "dialogs.h"
#include "file_manager_menus.h"
#include "language.h"
#include "media_converter_app.h"
#include "queue_journal.h"
#include "session_end.h"
#include "single_instance.h"
#include "theme.h"

namespace {
#ifdef Q_OS_WIN
// Under Wine, which has no colour emoji font, the native font engine's fallback for the emoji on
// the buttons crashes; FreeType's does not. Real Windows keeps its native engine.
void prefer_freetype_under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    if (wine && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}
#else
void prefer_freetype_under_wine() {}
#endif

#ifdef Q_OS_WIN
// Ends the process at once, without the detach code that Windows otherwise runs in every DLL on
// the last thread. Called only once the window, the run with its threads and children, the drop
// walks, the journal and the hand-over server are all gone, so nothing is left for it to do.
// Under Wine that detach code waited for ever after most closes that followed a conversion:
// libstdc++'s, on winpthreads' key lock, which each conversion thread had left taken as it ended
// (mended in thread_exit_order.cpp). Any detach code that waits on a lock some library's thread
// left taken would do the same, and a program that lingers unseen would keep its journal and its
// hand-over lock: the next "Open with" would hand its files to it.
[[noreturn]] void end_process(int code) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(code));
    ExitProcess(UINT(code));  // not reached
}
#endif

// UTF-8, which every language's letters fit, where Windows' ANSI code page would turn most of
// them into question marks.
void print_to(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
}  // namespace

int main(int argc, char* argv[]) {
    // A file manager that starts the program once per selected file wants the files queued in
    // the order it started the programs.
    const quint64 started = orx::process_started();
    prefer_freetype_under_wine();
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(ORX_VERSION));
    // The user's application data folder is named after the maker and the program.
    QApplication::setOrganizationName(QStringLiteral("Orrendel"));
    // The language first, so that even a refused command line is answered in it: --language, else
    // the one chosen in the window's language menu, else the system's.
    {
        QSettings settings;
        orx::use_language(orx::starting_language(orx::language_argument(QApplication::arguments()),
                                                 settings, QLocale::system().uiLanguages()));
    }
    // Read after the toolkit has taken its own options (-platform, -style) out of the list.
    const orx::CommandLine command_line = orx::parse_command_line(QApplication::arguments());
    switch (command_line.action) {
        case orx::CommandLine::Action::Help:
        case orx::CommandLine::Action::Version:
            print_to(stdout, command_line.text);
            return 0;
        case orx::CommandLine::Action::Error:
            print_to(stderr, command_line.text);
            return 2;
        case orx::CommandLine::Action::Menus: {
            const orx::MenusChange change = command_line.menus == QLatin1String("add")
                                                ? orx::add_user_menus()
                                                : orx::remove_user_menus();
            print_to(change.ok ? stdout : stderr, change.text + u'\n');
            return change.ok ? 0 : 1;
        }
        case orx::CommandLine::Action::Run:
            break;
    }
    // One window per user and session: a later start ("Open With" in the file manager, the
    // command in a shell) hands its files to the window that is open and ends.
    QStringList paths;
    for (const QString& file : command_line.files) paths << QFileInfo(file).absoluteFilePath();
    orx::SingleInstance instance(orx::instance_address());
    switch (instance.start(paths, command_line.target, started)) {
        case orx::SingleInstance::Role::Handed:
            // The files went where the user expects them; only the option could not be honoured.
            if (command_line.jobs_given)
                print_to(stderr, QCoreApplication::translate(
                                     "orx::CommandLine",
                                     "already running; --jobs applies to the next start") +
                                     u'\n');
            return 0;
        case orx::SingleInstance::Role::First:
        case orx::SingleInstance::Role::Alone:
            break;
    }
    int code = 0;
    {
        // The look is set before any widget exists, so every widget is polished once.
        orx::apply_app_theme(application);
        orx::DesktopDialogs dialogs;
        orx::MediaConverterApp converter(dialogs);
        converter.parallel_jobs = command_line.jobs;
        // Files named on the command line ("Open With", the desktop entry's %F, a file manager's
        // "Convert to") join the queue once the window is up, so that a refusal has a window to
        // stand on, in their place among the files of starts that came at the same time.
        orx::take_hand_overs(instance.server(), converter, paths, command_line.target, started);
        // A logout or a shutdown keeps the queue for the next start.
        orx::SessionEnd session_end(converter);
        // Once the window has closed, the next start opens its own rather than handing its files to
        // a program on its way out.
        QObject::connect(&application, &QCoreApplication::aboutToQuit,
                         [&instance] { instance.release(); });
        // The queue survives a crash: this window keeps it in a journal of its own, and brings back
        // the one a crashed session left, ahead of the files just given (a start that handed its
        // files over keeps none).
        converter.keep_journal(orx::journal_folder(),
                               QStringLiteral("queue") + orx::instance_suffix());
        code = converter.run();
    }
#ifdef Q_OS_WIN
    end_process(code);
#else
    return code;
#endif
}
