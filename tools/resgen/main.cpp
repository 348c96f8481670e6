// talvenor-resgen: draws the editor's pictures and icons and synthesises its
// sound cues. Everything is computed here from shapes, colours and formulas;
// nothing is read from outside, so the output is the same on every run.
//
// How to run it: tools/resgen/generate.sh rebuilds the tool and rewrites res/.
// By hand:  talvenor-resgen OUTDIR [--sheets SHEETDIR]
// writes OUTDIR/bitmaps, OUTDIR/icons, OUTDIR/sounds and OUTDIR/talvenor.qrc;
// with --sheets it also writes enlarged proof sheets of the icons to SHEETDIR
// (for looking at, not for committing).

#include "AppIcons.h"
#include "ContactSheet.h"
#include "ItemIcons.h"
#include "Sounds.h"
#include "TitlePicture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {
// The bitmaps have far fewer than 256 colours. Stored with a palette they
// hold the same pixels, and the editor decodes its start picture and icon
// lists in a fraction of the time true-colour PNGs take. A picture the
// palette cannot hold exactly (more colours, or the window icons' soft
// edges, which Qt's conversion makes all or nothing) is stored as it is.
QImage WithPalette(const QImage& image)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return indexed.convertToFormat(image.format()) == image ? indexed : image;
}

class CWriter {
public:
    explicit CWriter(const QString& root) : m_root(root) {}

    bool Image(const QString& relative, const QImage& image)
    {
        return Check(relative, Prepare(relative) && WithPalette(image).save(m_root.filePath(relative), "PNG"));
    }

    bool Bytes(const QString& relative, const QByteArray& bytes)
    {
        QFile file(m_root.filePath(relative));
        const bool ok = Prepare(relative) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                        && file.write(bytes) == bytes.size() && file.flush();
        file.close();
        return Check(relative, ok);
    }

    const QStringList& Written() const { return m_written; }

private:
    bool Prepare(const QString& relative) { return m_root.mkpath(QFileInfo(relative).path()); }

    bool Check(const QString& relative, bool ok)
    {
        if (ok)
            m_written << relative;
        else
            std::fprintf(stderr, "talvenor-resgen: cannot write %s\n", qPrintable(m_root.filePath(relative)));
        return ok;
    }

    QDir m_root;
    QStringList m_written;
};

QByteArray ResourceList(const QStringList& files)
{
    // One <qresource> per folder, so the code reads ":/bitmaps/300.png" and
    // ":/sounds/159.wav".
    QByteArray out;
    QTextStream s(&out);
    s << "<!DOCTYPE RCC>\n<!-- Written by tools/resgen; rerun tools/resgen/generate.sh to change. -->\n"
      << "<RCC version=\"1.0\">\n";
    for (const QString folder : {"bitmaps", "icons", "sounds"}) {
        s << "  <qresource prefix=\"/" << folder << "\">\n";
        for (const QString& f : files)
            if (f.startsWith(folder + '/'))
                s << "    <file alias=\"" << f.mid(folder.size() + 1) << "\">" << f << "</file>\n";
        s << "  </qresource>\n";
    }
    s << "</RCC>\n";
    s.flush();
    return out;
}

QString Numbered(const char* folder, int id, const char* suffix)
{
    return QStringLiteral("%1/%2%3").arg(QLatin1String(folder)).arg(id).arg(QLatin1String(suffix));
}
}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--sheets")) {
        std::fprintf(stderr, "usage: talvenor-resgen OUTDIR [--sheets SHEETDIR]\n");
        return 2;
    }

    CWriter out(args[1]);
    bool ok = true;
    ok &= out.Image("bitmaps/157.png", DrawTitlePicture());

    QList<QImage> small, large, consumables, consumablesLarge;
    for (int code = 0; code < 87; ++code) {
        small << DrawItemIcon(code, 16);
        large << DrawItemIcon(code, 32);
        ok &= out.Image(Numbered("bitmaps", 300 + code, ".png"), small.back());
        ok &= out.Image(Numbered("bitmaps", 400 + code, ".png"), large.back());
    }
    for (int k = 0; k < 17; ++k) {
        consumables << DrawConsumableIcon(k, 16);
        consumablesLarge << DrawConsumableIcon(k, 32);
        ok &= out.Image(Numbered("bitmaps", 500 + k, ".png"), consumables.back());
        ok &= out.Image(Numbered("bitmaps", 520 + k, ".png"), consumablesLarge.back());
    }

    ok &= out.Image("icons/133.png", DrawAppIcon(32));
    ok &= out.Image("icons/133-16.png", DrawAppIcon(16));
    ok &= out.Image("icons/133-48.png", DrawAppIcon(48));
    ok &= out.Image("icons/141.png", DrawAboutIcon(32));

    for (const int id : {158, 159, 161, 162})
        ok &= out.Bytes(Numbered("sounds", id, ".wav"), SynthesiseCue(id));

    QStringList files = out.Written();
    files.sort();
    ok &= out.Bytes("talvenor.qrc", ResourceList(files));

    if (args.size() == 4) {
        CWriter sheets(args[3]);
        ok &= sheets.Image("items-32.png", MakeContactSheet(large, 400, 4, 10));
        ok &= sheets.Image("items-16.png", MakeContactSheet(small, 300, 6, 10));
        ok &= sheets.Image("consumables-32.png", MakeContactSheet(consumablesLarge, 520, 4, 9));
        ok &= sheets.Image("consumables-16.png", MakeContactSheet(consumables, 500, 6, 9));
        ok &= sheets.Image("app-icons.png",
                           MakeContactSheet({DrawAppIcon(48), DrawAppIcon(32).scaled(48, 48),
                                             DrawAppIcon(16).scaled(48, 48), DrawAboutIcon(32).scaled(48, 48)},
                                            133, 4, 4));
    }
    return ok ? 0 : 1;
}
