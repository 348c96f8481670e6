#include "widgets/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* LoadQtKoreanTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    // The resource is stored uncompressed: the translator reads it in place.
    if (!translator->load(QStringLiteral(":/translations/qtbase_ko.qm"))
        && !translator->load(QStringLiteral("qtbase_ko.qm"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
