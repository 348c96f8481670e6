// talvenor-shots OUT_DIR: started in a copy of the demo game folder, renders
// the main window before and after a slot is opened (every tab, the battle
// page in each battle phase), the slot chooser, the about box and the dialogs
// the pages open, each into OUT_DIR/<name>.png; last, after two saves have
// kept earlier states, the File menu and the dialog that restores them.
// Message boxes are answered OK and sounds are silent.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidgetItem>

#include <cstdio>

#include "TalvenorResources.h"
#include "shell/AboutDlg.h"
#include "shell/MainFrame.h"
#include "shell/PageTabCtrl.h"
#include "shell/SlotChooserDlg.h"
#include "shell/TalvenorView.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"

namespace {

QDir g_out;

void Save(QWidget* widget, const QString& name)
{
    QApplication::processEvents();
    const QString path = g_out.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void ClickRow(CReportList* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
}

// Opens the slot through the chooser, as a player does.
void OpenSlot(CMainFrame& frame, int slot)
{
    const ModalHandler previous = SetModalHandler([slot](QDialog& chooser) {
        chooser.show();
        ClickRow(FindControl<CReportList>(&chooser, 1051), slot);
        return chooser.result();
    });
    frame.m_actOpen->trigger();
    SetModalHandler(previous);
}

// Runs action with every modal dialog it opens rendered as name and closed.
void ShootDialog(const QString& name, const std::function<void()>& action)
{
    const ModalHandler previous = SetModalHandler([name](QDialog& dialog) {
        dialog.show();
        Save(&dialog, name);
        dialog.reject();
        return int(QDialog::Rejected);
    });
    action();
    SetModalHandler(previous);
}

// Gives the kept states and the backups fixed times, so that the restore
// dialog renders the same at every run: the states in name order (by file,
// then by number) a few minutes apart, the backups before them all.
void FixKeptTimes()
{
    const QDateTime start(QDate(2026, 12, 12), QTime(18, 0));
    QDir history(QStringLiteral("talvenor-backups"));
    const QStringList names = history.entryList(QDir::Files, QDir::Name);
    static const QRegularExpression kTime(QStringLiteral("[0-9]{8}-[0-9]{6}$"));
    for (int i = 0; i < names.size(); ++i) {
        QString fixed = names[i];
        fixed.replace(kTime, start.addSecs(i * 7 * 60).toString(QStringLiteral("yyyyMMdd-HHmmss")));
        history.rename(names[i], fixed);
    }
    for (const QString& backup : QDir().entryList({QStringLiteral("*.bak")}, QDir::Files)) {
        QFile file(backup);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(start.addSecs(-30 * 60), QFileDevice::FileModificationTime);
    }
}

void ClickControl(QWidget* page, int id)
{
    if (auto* button = FindControl<QAbstractButton>(page, id))
        button->click();
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitTalvenorResources();
    if (argc < 2) {
        std::fprintf(stderr, "usage: talvenor-shots OUT_DIR (run inside a game folder)\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1]));
    SetMessageHandler([](const MessageRecord&) { return int(QMessageBox::Ok); });
    SetSoundHandler([](int) {});

    CMainFrame frame;
    // The demo is copied into a fresh temporary folder each run: the status
    // bar names a folder as a player's would read, so that the pictures stay
    // the same from run to run.
    if (auto* folderPane = frame.findChild<QLabel*>(QStringLiteral("gameFolderPane")))
        folderPane->setText(QStringLiteral("게임 폴더: /home/player/Velmora"));
    frame.show();
    Save(&frame, QStringLiteral("main-start"));

    {
        CSlotChooserDlg chooser;
        chooser.show();
        Save(&chooser, QStringLiteral("chooser"));
    }
    {
        CAboutDlg about;
        about.show();
        Save(&about, QStringLiteral("about"));
    }

    OpenSlot(frame, 2);
    CPageTabCtrl& tabs = *frame.GetActiveView().m_tabPages;
    const QStringList tabNames{"first", "warehouse", "consumables", "officers", "battle", "usage"};
    for (int i = 0; i < tabs.count(); ++i) {
        tabs.setCurrentIndex(i);
        Save(&frame, QStringLiteral("tab-") + tabNames[i]);
    }

    // The dialogs the pages open.
    ShootDialog(QStringLiteral("dialog-catalogue"), [&] { ClickControl(tabs.widget(0), 1182); });
    ShootDialog(QStringLiteral("dialog-add-item"), [&] { ClickControl(tabs.widget(1), 1006); });
    if (auto* list = FindControl<CReportList>(tabs.widget(1), 1005); list && list->RowCount() > 0) {
        tabs.setCurrentIndex(1);
        ShootDialog(QStringLiteral("dialog-modify-item"), [&] {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->topLevelItem(1)).center());
        });
    }
    if (auto* list = FindControl<CReportList>(tabs.widget(2), 1007); list && list->RowCount() > 0) {
        tabs.setCurrentIndex(2);
        ShootDialog(QStringLiteral("dialog-quantity"), [&] { ClickRow(list, 0); });
    }
    tabs.setCurrentIndex(4);
    ShootDialog(QStringLiteral("dialog-battle-units"), [&] { ClickControl(tabs.widget(4), 1125); });

    // The battle page in each kind of slot.
    const struct {
        int slot;
        const char* name;
    } phases[] = {{0, "battle-phase0"}, {1, "battle-phase2"}, {2, "battle-phase3"}, {5, "battle-missing-file"}};
    for (const auto& phase : phases) {
        OpenSlot(frame, phase.slot);
        tabs.setCurrentIndex(4);
        Save(&frame, QString::fromLatin1(phase.name));
    }

    // Kept states to go back to: slot 2 saved twice with other money, its
    // battle once with another turn. Every shot above is of the demo as it is.
    OpenSlot(frame, 2);
    tabs.setCurrentIndex(0);
    auto* money = FindControl<QLineEdit>(tabs.widget(0), 1083);
    auto* turn = FindControl<QLineEdit>(tabs.widget(4), 1105);
    if (money && turn) {
        money->setText(QStringLiteral("12000"));
        turn->setText(QStringLiteral("3"));
        frame.m_actSave->trigger();
        money->setText(QStringLiteral("54321"));
        frame.m_actSave->trigger();
        FixKeptTimes();
    }
    if (QMenu* file = frame.menuBar()->actions().value(0) ? frame.menuBar()->actions().value(0)->menu() : nullptr) {
        file->popup(
            frame.mapToGlobal(frame.menuBar()->actionGeometry(frame.menuBar()->actions().value(0)).bottomLeft()));
        file->setActiveAction(frame.m_actRestore);
        Save(file, QStringLiteral("menu-file"));
        file->hide();
    }
    ShootDialog(QStringLiteral("dialog-restore"), [&] { frame.m_actRestore->trigger(); });
    return 0;
}
