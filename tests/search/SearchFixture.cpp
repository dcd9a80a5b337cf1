/*
 * Builds the content database the search tests read. CreateContentDatabase makes TEVAKA.FDB in a
 * program folder and adds the importer's schema, five TEVAKA_TREE nodes and kSuttaCount
 * TEVAKA_CONTENT rows whose three texts come from Content. Content picks a written page for the
 * suttas the tests look for and a plain sentence with the sutta's number for the rest. page wraps
 * each of them into a small HTML document.
 */
#include "SearchFixture.h"
#include "ContentSchema.h"
#include "data/Firebird.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace SearchFixture {

namespace {

QByteArray page(const QByteArray &body)
{
    return "<html><head><style>p{margin:0}</style></head><body>\n" + body + "\n</body></html>";
}

} // namespace

QByteArray LongText()
{
    QByteArray text;
    for (int i = 0; i < 30; ++i)
        text += "Long passage " + QByteArray::number(i) + " goes on. ";
    return text;
}

QByteArray Content(int id, int lang)
{
    // The key joins language and sutta: English (2) sutta 40 gives 2040, and Pāli (0) sutta 73
    // gives 73; ids stay below 1000, so no two pairs share a key.
    switch (lang * 1000 + id) {
    // Pāli
    case 70: return page("<p>Nibbānaṁ paramaṁ sukhaṁ.</p>");
    case 73: return page("<p>Evaṁ me sutaṁ — ekaṁ samayaṁ bhagavā.</p>");
    case 74: return page("<p>Idha Nibba\xcc\x84na written with a combining macron.</p>"); // a + U+0304
    case 400: return page("<p>Ekaṁ samayaṁ bhagavā Kosambiyaṁ viharati.</p>");
    // Vietnamese
    case 1020: return page("<p>Giữ gìn đạo đức trong sạch.</p>");
    case 1021: return page("<p>Đức Phật dạy rằng khổ (dukkha) có nguyên nhân.</p>");
    case 1030: return page("<p title=\"secretword\" class=\"marker\">Chỉ có chữ thường.</p>");
    case 1071: return page("<p>Con đường đưa đến Niết Bàn.</p>");
    case 1072: return page("<p>An trú trong Niết-bàn.</p>");
    case 1100: return page("<p>Như vầy tôi nghe.</p>\r\n<p>Một thời   Thế Tôn trú ở Sāvatthī.</p>");
    // English
    case 2010: return page("<p>The way to nibbana is taught here.</p>");
    case 2031: return page("<p>salt &amp; pepper &lt;tag&gt;</p>");
    case 2040: return page("<p>dukkha, dukkha and again dukkha.</p>");
    case 2050: return page("<p>Many words and then the final words here</p>");
    case 2051: return page("<p>Thus Have I Heard, monks, at one time.</p>");
    case 2052: return page("<p>Start. " + LongText() + "</p>");
    case 2053: // the 127th unit of the sample is the first half of a pair
        // 'edge ' is 5 characters and the run of x 121 more, so the character after them begins at
        // unit 127.
        return page("<p>edge " + QByteArray(121, 'x') + "\xf0\x9d\x94\xb8 after</p>");
    case 2420: return page("<p>In the Minor Collection the Buddha spoke of dukkha.</p>");
    default: break;
    }
    const QByteArray n = QByteArray::number(id);
    // Any other pair gets a sentence holding its id, e.g. Content(40, 0) gives 'Suttaṁ 40
    // pāḷiyā.'; any language other than 0 or 1 gets the English sentence.
    if (lang == 0)
        return page("<p>Suttaṁ " + n + " pāḷiyā.</p>");
    if (lang == 1)
        return page("<p>Bài kinh " + n + " bằng tiếng Việt.</p>");
    return page("<p>Discourse " + n + " in English.</p>");
}

bool CreateContentDatabase(const QString &appDir, QString *error)
{
    const QString path = appDir + "TEVAKA.FDB";
    if (!Firebird::CreateDatabase(path, error))
        return false;
    bool ok = true;
    {
        QSqlDatabase db;
        if (!Firebird::Open(db, "searchfixture", path, error))
            return false;
        QSqlQuery q(db);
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
        for (int tvk = 1; ok && tvk <= 5; ++tvk) {
            // Node 101 of each collection 1–5, its own parent with P_ID_TVT 0, named in three
            // languages.
            q.prepare("insert into TEVAKA_TREE (ID_TVK, ID_TVT, P_ID_TVK, P_ID_TVT, NAME_TVT_VIE, NAME_TVT_PAL,"
                      " NAME_TVT_ENG) values (?, 101, ?, 0, ?, ?, ?)");
            q.addBindValue(tvk);
            q.addBindValue(tvk);
            q.addBindValue(QString::fromUtf8("Phẩm %1").arg(tvk));
            q.addBindValue(QString("Vagga %1").arg(tvk));
            q.addBindValue(QString("Chapter %1").arg(tvk));
            ok = q.exec();
        }
        if (ok)
            ok = q.prepare("insert into TEVAKA_CONTENT (ID_TVC, ID_TVK, ID_TVT, NUMBER_TVC, NAME_TVC_VIE, NAME_TVC_ENG,"
                           " NAME_TVC_PAL, CONTENT_PAL, CONTENT_ENG, CONTENT_VIE, CONTENT_VIE_OTHER)"
                           " values (?, ?, 101, ?, ?, ?, ?, ?, ?, ?, null)");
        for (int id = 1; ok && id <= kSuttaCount; ++id) {
            q.addBindValue(id);
            // Ninety suttas per collection: id 91 goes to collection 2 as number 1, id 450 to
            // collection 5 as number 90.
            q.addBindValue(1 + (id - 1) / 90);
            q.addBindValue(1 + (id - 1) % 90);
            q.addBindValue(QString::fromUtf8("Kinh số %1").arg(id));
            q.addBindValue(QString("Discourse %1").arg(id));
            q.addBindValue(QString("Sutta %1").arg(id));
            // Bound in the column order PAL, ENG, VIE, hence languages 0, 2, 1; CONTENT_VIE_OTHER
            // stays null.
            q.addBindValue(Content(id, 0));
            q.addBindValue(Content(id, 2));
            q.addBindValue(Content(id, 1));
            ok = q.exec();
        }
        // A failed schema step or prepare may leave no message; the query's error fills it, while
        // an earlier message is kept.
        if (!ok && error && error->isEmpty())
            *error = q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase("searchfixture");
    return ok;
}

} // namespace SearchFixture
