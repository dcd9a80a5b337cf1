#pragma once
#include "app/DataModules.h"
#include "tests/support/TestSupport.h"

#include <QVariantList>
#include <memory>

// The program's modules over a copy of the sample databases whose Dhammapada
// is completed to 423 verses: verses 1 to 3 come from the sample corpus with
// their recordings, verses 4 to 423 are written here without one
// (chapters 3 to 23, twenty verses each).
class TDhammapadaFixture
{
public:
    // False (with the reason in a test failure) when the sample import is missing.
    bool Start();
    void Stop();
    // Runs one statement on the content database.
    static bool Exec(const QString &sql, const QVariantList &values = {});
    // The interface language: 0 Vietnamese, 1 English (English.lng is in the program folder).
    static void SetInterfaceLanguage(int lang);
    // The stored recording of a verse.
    static QByteArray Voice(int no);

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;
};
