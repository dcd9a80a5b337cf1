#pragma once
#include "data/Transaction.h"

#include <QObject>
#include <QSqlDatabase>

// Owns the dictionary database; optional, read through its stored procedures.
class TfrmDictionaryDM : public QObject
{
    Q_OBJECT
public:
    explicit TfrmDictionaryDM(QObject *parent = nullptr);
    ~TfrmDictionaryDM() override;

    void DataModuleCreate();

    // Width in characters of the procedures' word parameters, the widest
    // VARCHAR a UTF-8 connection can bind; callers cut longer texts to it.
    static constexpr int kWordParamWidth = 8191;

    QSqlDatabase dbDictionary;
    TTransaction trDictionary;
    bool vIsOKDictionary = false;
};

extern TfrmDictionaryDM *frmDictionaryDM;
