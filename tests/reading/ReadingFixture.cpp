/*
 * Supplies fixed HTML pages and builds the small Firebird content database that the reading tests
 * load. CreateContentDatabase creates TEVAKA.FDB in the given folder and builds the content
 * schema. It then inserts three tree nodes, five suttas and their text uids, skipping every step
 * after the first failure and reporting that failure's text through the optional error string. The
 * "fixture" connection is removed only after its handles have left scope.
 */
#include "ReadingFixture.h"
#include "ContentSchema.h"
#include "data/Firebird.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ReadingFixture {

// The 200 numbered paragraphs make the page long enough to scroll. The place name in the second
// paragraph is split by a b element, so text searches must cross element boundaries.
QByteArray LongVietnamesePage()
{
    QByteArray body;
    for (int i = 1; i <= 200; ++i)
        body += "<p>Đoạn " + QByteArray::number(i) + ": Như vầy tôi nghe. Một thời Thế Tôn trú ở Rājagaha.</p>\n";
    return "<html><head><style>body{background:#FFFFF0;font-family:'Segoe UI'}</style></head><body>"
           "<p><a id=\"web\" href=\"https://example.org/tevaka\">web</a></p>"
           "<p>Một thời Thế Tôn trú ở Sāvat<b>thī</b>, Jetavana.</p>\n"
           + body + "</body></html>";
}

QByteArray PaliPage()
{
    return "<html><body><p>Evaṃ me sutaṃ — ekaṃ samayaṃ bhagavā Sāvatthiyaṃ viharati.</p></body></html>";
}

QByteArray EnglishPage()
{
    return "<html><body><p>So I have heard. At one time the Buddha was staying near Sāvatthī.</p></body></html>";
}

QByteArray OtherPage()
{
    return "<html><body style=\"background:#c0ffc0\"><p><a id=\"web\" href=\"https://example.org/other\">web</a></p>"
           "<p>Bản dịch khác: Tôi nghe như vầy.</p></body></html>";
}

bool CreateContentDatabase(const QString &appDir, QString *error)
{
    // appDir is joined with no separator, so it must already end with one.
    const QString path = appDir + "TEVAKA.FDB";
    if (!Firebird::CreateDatabase(path, error))
        return false;
    // ok records the first failure. Each later step checks it and does nothing, so the error
    // reported belongs to that first failure.
    bool ok = true;
    {
        QSqlDatabase db;
        if (!Firebird::Open(db, "fixture", path, error))
            return false;
        QSqlQuery q(db);
        // run executes a statement only while ok holds, and stores the error text of the first one
        // that fails.
        auto run = [&](const QString &sql) {
            if (ok && !q.exec(sql)) {
                ok = false;
                if (error)
                    *error = q.lastError().text();
            }
        };
        // The importer's own tables and indexes.
        if (!ContentSchema::Create(db, error))
            ok = false;
        struct Node { int tvk, tvt, ptvt; const char *vie, *pal, *eng; };
        // P_ID_TVK repeats the node's own book, and ptvt 0 marks a top-level node. Node 102 has no
        // English name, so it gets a NULL.
        const Node nodes[] = {{1, 101, 0, "Phẩm Giới", "Sīlakkhandhavagga", "The Chapter on Ethics"},
                              {1, 102, 101, "Phẩm Đại", "Mahāvagga", nullptr},
                              {2, 101, 0, "Năm Mươi Kinh Căn Bản", "Mūlapaṇṇāsa", "The Root Fifty"}};
        for (const Node &n : nodes) {
            if (!ok)
                break;
            q.prepare("insert into TEVAKA_TREE (ID_TVK, ID_TVT, P_ID_TVK, P_ID_TVT, NAME_TVT_VIE, NAME_TVT_PAL,"
                      " NAME_TVT_ENG) values (?, ?, ?, ?, ?, ?, ?)");
            q.addBindValue(n.tvk);
            q.addBindValue(n.tvt);
            q.addBindValue(n.tvk);
            q.addBindValue(n.ptvt);
            q.addBindValue(QString::fromUtf8(n.vie));
            q.addBindValue(QString::fromUtf8(n.pal));
            // A null QVariant typed as QString binds a string-typed SQL NULL, not an empty string.
            q.addBindValue(n.eng ? QVariant(QString::fromUtf8(n.eng)) : QVariant(QMetaType(QMetaType::QString)));
            ok = q.exec();
        }
        // p, e, v and o are bound into CONTENT_PAL, CONTENT_ENG, CONTENT_VIE and CONTENT_VIE_OTHER
        // in that order. An empty array becomes a NULL blob, so sutta 3 has no English text and
        // only sutta 2 has another translation.
        struct Sutta { int tvc, tvk, tvt, number; const char *vie, *eng, *pal; QByteArray p, e, v, o; };
        const Sutta suttas[] = {
            {1, 1, 101, 1, "Kinh Phạm Võng", "The Prime Net", "Brahmajālasutta", PaliPage(), EnglishPage(),
             LongVietnamesePage(), QByteArray()},
            {2, 1, 102, 2, "Kinh Sa Môn Quả", nullptr, "Sāmaññaphalasutta", PaliPage(), EnglishPage(),
             LongVietnamesePage(), OtherPage()},
            {3, 1, 102, 3, "Kinh Ambaṭṭha", "With Ambaṭṭha", "Ambaṭṭhasutta", PaliPage(), QByteArray(),
             "<html><body><p>Kinh Ambaṭṭha</p></body></html>", QByteArray()},
            {35, 2, 101, 1, "Kinh Pháp Môn Căn Bản", "The Root of All Things", "Mūlapariyāyasutta", PaliPage(),
             EnglishPage(), "<html><body><p>Pháp môn căn bản</p></body></html>", QByteArray()},
            {36, 2, 101, 2, "Kinh Tất Cả Lậu Hoặc", "All the Defilements", "Sabbāsavasutta", PaliPage(),
             EnglishPage(), "<html><body><p>Tất cả lậu hoặc</p></body></html>", QByteArray()}};
        for (const Sutta &s : suttas) {
            if (!ok)
                break;
            q.prepare("insert into TEVAKA_CONTENT (ID_TVC, ID_TVK, ID_TVT, NUMBER_TVC, NAME_TVC_VIE, NAME_TVC_ENG,"
                      " NAME_TVC_PAL, CONTENT_PAL, CONTENT_ENG, CONTENT_VIE, CONTENT_VIE_OTHER)"
                      " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            q.addBindValue(s.tvc);
            q.addBindValue(s.tvk);
            q.addBindValue(s.tvt);
            q.addBindValue(s.number);
            q.addBindValue(QString::fromUtf8(s.vie));
            q.addBindValue(s.eng ? QVariant(QString::fromUtf8(s.eng)) : QVariant(QMetaType(QMetaType::QString)));
            q.addBindValue(QString::fromUtf8(s.pal));
            for (const QByteArray &b : {s.p, s.e, s.v, s.o})
                q.addBindValue(b.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(b));
            ok = q.exec();
        }
        // The text uids the tree's filter finds references by.
        const std::pair<int, const char *> uids[] = {{1, "dn1"}, {2, "dn2"}, {3, "dn3"}, {35, "mn1"}, {36, "mn2"}};
        for (const auto &[tvc, uid] : uids)
            run(QStringLiteral("insert into TEVAKA_CONTENT_UID values (%1, 1, '%2')").arg(tvc).arg(QLatin1String(uid)));
        // A failure that set ok without an error text falls back to the query's last error.
        if (!ok && error && error->isEmpty())
            *error = q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

} // namespace ReadingFixture
