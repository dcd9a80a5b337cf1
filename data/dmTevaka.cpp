/*
 * Opens the read-only content database and its transaction. When either step fails, it tells the
 * user what to check in a message box. The destructor closes the named connection and removes it.
 * It also clears the global module pointer, but only when that pointer still refers to this
 * object.
 */
#include "data/dmTevaka.h"
#include "common/AppGlobals.h"
#include "data/Firebird.h"

#include "common/ViewHelpers.h"

#include <QDir>
#include <QMessageBox>

TfrmTevakaDM *frmTevakaDM = nullptr;

TfrmTevakaDM::TfrmTevakaDM(QObject *parent) : QObject(parent) {}

TfrmTevakaDM::~TfrmTevakaDM()
{
    if (dbTevaka.isValid())
        dbTevaka.close();
    // Releasing this copy of the handle before removeDatabase keeps any copy of the connection
    // from still being in use when its name is removed.
    dbTevaka = QSqlDatabase();
    QSqlDatabase::removeDatabase("dbTevaka");
    if (frmTevakaDM == this)
        frmTevakaDM = nullptr;
}

// Gives the connection-failure text for interface language 0 or 1, with %1 filled with the program
// folder in native separators. Any other language gives an empty string. The lines are separated
// by '\r'.
QString TfrmTevakaDM::FailureText(int interfaceLang)
{
    // The first sentence as it always was; then what to check on this system.
    if (interfaceLang == 0)
        return QString::fromUtf8(
            "Kết nối dữ liệu không thành công!\r\rHãy kiểm tra:\r- tập tin TEVAKA.FDB có trong thư mục chương trình "
            "(%1);\r- tài khoản đang dùng đọc và ghi được tập tin đó;\r- không có chương trình nào khác (một Tevaka "
            "khác, isql-fb) đang mở tập tin đó.\r\rNếu tập tin bị thiếu hoặc hỏng, hãy tạo lại dữ liệu bằng "
            "tevaka-import (xem Hướng dẫn sử dụng).")
            .arg(QDir::toNativeSeparators(vAppPath));
    if (interfaceLang == 1)
        return QStringLiteral(
            "Can not connect to database!\r\rPlease check that:\r- the file TEVAKA.FDB is in the program folder "
            "(%1);\r- your account can read and write that file;\r- no other program (another Tevaka, isql-fb) has "
            "that file open.\r\rIf the file is missing or damaged, rebuild the databases with tevaka-import "
            "(see the user guide).")
            .arg(QDir::toNativeSeparators(vAppPath));
    return QString();
}

bool TfrmTevakaDM::DataModuleCreate()
{
    // The flag starts true, and only the failure branch below clears it.
    vIsOKTevaka = true;
    StoreMissingDefaults();
    ReadSystemOptions();
    // The database path is built from vAppPath, so the path must be known before the open.
    if (vAppPath.isEmpty())
        InitAppPath();
    QString error;
    // The || short-circuits, so no transaction is started on a connection that failed to open.
    if (!Firebird::Open(dbTevaka, "dbTevaka", vAppPath + "TEVAKA.FDB", &error)
        || !trTevaka.StartTransaction(dbTevaka, &error)) {
        QString text = FailureText(vInterfaceLang);
        // The text keeps '\r' as its line break, and the box gets '\n'.
        text.replace('\r', '\n');
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tevaka 2.0"), text, QMessageBox::Ok);
        box.setObjectName("msgConnectFailure");
        SetMessageBoxButtonTexts(box);
        box.exec();
        vIsOKTevaka = false;
        return false;
    }
    return true;
}
