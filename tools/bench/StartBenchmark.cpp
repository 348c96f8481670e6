// How to run: configure with -DTALVENOR_BUILD_BENCHMARKS=ON, build the target
// talvenor-startbench (it builds talvenor-startprobe and talvenor-bare-window
// beside it)
// and start
//
//     QT_QPA_PLATFORM=offscreen <build>/bin/talvenor-startbench [GAME_DIR] [RUNS]
//
// or the same under a real display (a desktop session, or `xvfb-run -a`
// without QT_QPA_PLATFORM). The platform is inherited by the programs it
// starts; numbers from different platforms are not comparable. GAME_DIR is
// the demo game folder by default, RUNS 21.
//
// Two measurements:
//
// 1. Start-up. talvenor-startprobe (the editor's start-up, quitting right
//    after its main window's first paint) and talvenor-bare-window (a plain
//    Qt main window of the same size that quits at the same point) are
//    started RUNS times each, alternately, after one untimed start of each.
//    Each run is timed from the start of the process to its exit. It prints
//    both medians and their ratio; the target is 1.3 or less.
//
// 2. Opening a slot, in this process. A main window works in a copy of
//    GAME_DIR; File > Open is triggered with the chooser answered by a click
//    on the slot's row and OK to the confirmation (no modal loop, no sound).
//    The trigger returns once the six pages are refreshed and the common file
//    is loaded. For slot 2 (in a battle) and slot 8 (the full warehouse),
//    RUNS opens each, it prints the median, the first and the largest time,
//    measured from the trigger and from the click on the row, and the
//    repaint of the window that follows; the target is one 60 Hz screen
//    frame, 16 ms. The first Open of the process stands apart: it pays for
//    what Qt sets up on first use.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "TalvenorResources.h"
#include "model/SaveFile.h"
#include "shell/MainFrame.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"

namespace {

constexpr double kStartupRatioTarget = 1.3;
constexpr double kOpenTargetMs = 16.0;
constexpr int kProcessTimeoutMs = 60000;
constexpr int kChooserList = 1051;

struct Slot {
    int number;
    const char* what;
};
constexpr Slot kSlots[] = {{2, "in a battle"}, {8, "full warehouse"}};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Max(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// ---- start-up -----------------------------------------------------------------

// Starts the program and waits for it to end; the wall time in milliseconds,
// or nothing when it failed (its output is printed then).
std::optional<double> TimeOneStart(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    const bool finished = process.waitForFinished(kProcessTimeoutMs);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::printf("%s failed (%s, exit code %d):\n%s\n", qPrintable(program),
                    finished ? "ended" : "did not end in time", process.exitCode(), process.readAll().constData());
        return std::nullopt;
    }
    return ms;
}

bool RunStartup(const QString& gameDir, int runs)
{
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString editor = binDir + QStringLiteral("/talvenor-startprobe");
    const QString bare = binDir + QStringLiteral("/talvenor-bare-window");

    // The floor gets the editor's exact window size.
    QSize size;
    {
        CMainFrame frame;
        size = frame.size();
    }
    const QStringList editorArgs{gameDir};
    const QStringList bareArgs{gameDir, QStringLiteral("%1x%2").arg(size.width()).arg(size.height())};

    std::printf("Start-up, process start to exit after the first paint (QT_QPA_PLATFORM=%s, %d runs each, "
                "window %dx%d)\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "(default)" : qgetenv("QT_QPA_PLATFORM").constData(), runs,
                size.width(), size.height());
    std::fflush(stdout);

    // One untimed start each fills the disk cache.
    if (!TimeOneStart(editor, editorArgs) || !TimeOneStart(bare, bareArgs))
        return false;

    std::vector<double> editorMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool editorTurn = (i + k) % 2 == 0;
            const std::optional<double> ms =
                editorTurn ? TimeOneStart(editor, editorArgs) : TimeOneStart(bare, bareArgs);
            if (!ms)
                return false;
            (editorTurn ? editorMs : bareMs).push_back(*ms);
        }
    }

    const double ratio = Median(editorMs) / Median(bareMs);
    std::printf("  talvenor-startprobe    median %7.1f ms   min %7.1f   max %7.1f\n", Median(editorMs),
                *std::min_element(editorMs.begin(), editorMs.end()), Max(editorMs));
    std::printf("  talvenor-bare-window   median %7.1f ms   min %7.1f   max %7.1f\n", Median(bareMs),
                *std::min_element(bareMs.begin(), bareMs.end()), Max(bareMs));
    std::printf("  ratio editor/bare %.2f (target %.1f or less): %s\n\n", ratio, kStartupRatioTarget,
                ratio <= kStartupRatioTarget ? "met" : "MISSED");
    return true;
}

// ---- opening a slot -----------------------------------------------------------

struct OpenTimes {
    std::vector<double> fromTrigger;   // File > Open to the pages refreshed
    std::vector<double> fromClick;     // the click on the row to the pages refreshed
    std::vector<double> repaint;       // the window's repaint afterwards
};

// Opens the slot once through the chooser and adds its times; false when the
// slot did not end up loaded.
bool TimeOneOpen(CMainFrame& frame, int slot, OpenTimes& times, QStringList& otherMessages)
{
    QElapsedTimer clock;
    qint64 clickNs = 0;
    SetModalHandler([&](QDialog& chooser) {
        chooser.setResult(QDialog::Rejected);
        chooser.show();
        CReportList* list = FindControl<CReportList>(&chooser, kChooserList);
        const QPoint row = list->visualItemRect(list->topLevelItem(slot)).center();
        clickNs = clock.nsecsElapsed();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        return chooser.result();
    });
    SetMessageHandler([&](const MessageRecord& message) {
        // The confirmation is answered OK; anything else is a fault to report.
        if (message.buttons != MsgButtons::OkCancel)
            otherMessages.append(message.text);
        return int(QMessageBox::Ok);
    });

    clock.start();
    frame.m_actOpen->trigger();
    const qint64 doneNs = clock.nsecsElapsed();
    SetModalHandler({});
    SetMessageHandler({});

    QElapsedTimer paint;
    paint.start();
    frame.repaint();
    times.repaint.push_back(paint.nsecsElapsed() / 1e6);

    times.fromTrigger.push_back(doneNs / 1e6);
    times.fromClick.push_back((doneNs - clickNs) / 1e6);
    // Let the closed chooser go before the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return SlotLoaded && frame.GetDocument().m_nSlot == slot && theSlotFile.GetSlotFilePath() == SlotFileName(slot);
}

bool RunOpen(const QString& gameDir, int runs)
{
    QTemporaryDir copy;
    if (!copy.isValid()) {
        std::printf("cannot make a temporary folder\n");
        return false;
    }
    const QDir source(gameDir);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), copy.filePath(name))) {
            std::printf("cannot copy %s\n", qPrintable(source.filePath(name)));
            return false;
        }
    }
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(copy.path());

    SetSoundHandler([](int) {});
    CMainFrame frame;
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) {
        std::printf("the main window was never shown\n");
        return false;
    }

    std::printf("Opening a slot in process, %d runs each (target %.0f ms)\n", runs, kOpenTargetMs);
    bool ok = true;
    for (const Slot& slot : kSlots) {
        if (!QFile::exists(QString::fromStdString(SlotFileName(slot.number)))) {
            std::printf("  slot %d: no file %s, skipped\n", slot.number, SlotFileName(slot.number).c_str());
            continue;
        }
        OpenTimes times;
        QStringList otherMessages;
        for (int i = 0; i < runs && ok; ++i) {
            if (!TimeOneOpen(frame, slot.number, times, otherMessages)) {
                std::printf("  slot %d was not loaded\n", slot.number);
                ok = false;
            }
        }
        if (!ok)
            break;
        const double median = Median(times.fromTrigger);
        std::printf("  slot %d (%s):\n", slot.number, slot.what);
        std::printf("    menu to pages refreshed    median %6.2f ms   first %6.2f   max %6.2f: %s\n", median,
                    times.fromTrigger.front(), Max(times.fromTrigger), median < kOpenTargetMs ? "met" : "MISSED");
        std::printf("    row click to refreshed     median %6.2f ms   first %6.2f   max %6.2f\n",
                    Median(times.fromClick), times.fromClick.front(), Max(times.fromClick));
        std::printf("    repaint of the window      median %6.2f ms   first %6.2f   max %6.2f\n", Median(times.repaint),
                    times.repaint.front(), Max(times.repaint));
        otherMessages.removeDuplicates();
        for (const QString& text : otherMessages)
            std::printf("    message shown during Open: %s\n", qPrintable(text));
    }
    SetSoundHandler({});
    QDir::setCurrent(previousDir);
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitTalvenorResources();

    const QStringList args = QApplication::arguments();
    const QString given = args.size() > 1 ? args.at(1) : QString();
    const QString gameDir = QDir(given.isEmpty() ? QStringLiteral(TALVENOR_FIXTURE_DIR) : given).absolutePath();
    const int runs = args.size() > 2 ? args.at(2).toInt() : 21;
    if (!QDir(gameDir).exists() || runs < 1) {
        std::printf("usage: talvenor-startbench [GAME_DIR] [RUNS]\n");
        return 2;
    }

    const bool startupOk = RunStartup(gameDir, runs);
    const bool openOk = RunOpen(gameDir, runs);
    return startupOk && openOk ? 0 : 1;
}
