// Qt's own texts in Korean: the standard buttons of message boxes ("확인",
// "취소"), the file and folder dialogs. The editor's texts are Korean already;
// without this, Qt's would be English beside them.
#pragma once

class QCoreApplication;
class QTranslator;

// Installs Qt's Korean translation (qtbase_ko.qm) on the application: the
// copy built into the program's resources, or where the build had none, the
// one of the Qt installation. Returns the translator, which the application
// owns (deleting it takes the translation away again), or nullptr when
// neither loads: Qt's texts then stay English.
QTranslator* LoadQtKoreanTranslation(QCoreApplication& app);
