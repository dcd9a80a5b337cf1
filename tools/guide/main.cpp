// tevaka-guide: turns a user guide written in Markdown into a PDF document
// with the program's own means: libcmark to HTML, then the HTML view's vector
// PDF export, offscreen.
//   tevaka-guide <guide.md> <guide.pdf>
// Exit code 0 when the PDF was written; a message on stderr otherwise.
#include "app/Startup.h"
#include "common/HtmlView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <cmark.h>

static QByteArray GuidePage(const QByteArray &markdown, const QString &lang)
{
    char *body = cmark_markdown_to_html(markdown.constData(), size_t(markdown.size()), CMARK_OPT_SMART);
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"" + lang.toUtf8() + "\"><head><meta charset=\"utf-8\">\n"
                      "<style>\n"
                      "body { font-family: 'Noto Sans', 'DejaVu Sans', sans-serif; font-size: 10.5pt; line-height: 1.45;"
                      " color: #202020; }\n"
                      "h1 { font-size: 20pt; color: #800000; border-bottom: 2px solid #800000; padding-bottom: 4px; }\n"
                      "h2 { font-size: 14pt; color: #800000; margin-top: 18pt; break-after: avoid; }\n"
                      "h3 { font-size: 11.5pt; color: #303060; margin-top: 12pt; break-after: avoid; }\n"
                      "table { border-collapse: collapse; margin: 6pt 0; break-inside: avoid; }\n"
                      "th, td { border: 1px solid #a0a0a0; padding: 3px 8px; text-align: left; vertical-align: top; }\n"
                      "th { background: #eeeeee; }\n"
                      "code { font-family: 'DejaVu Sans Mono', monospace; font-size: 9.5pt; background: #f2f2f2; }\n"
                      "pre { background: #f2f2f2; padding: 6px 8px; white-space: pre-wrap; }\n"
                      "kbd { border: 1px solid #a0a0a0; border-radius: 3px; padding: 0 3px; font-size: 9.5pt; }\n"
                      "</style></head><body>\n";
    page += body;
    page += "</body></html>\n";
    free(body);
    return page;
}

int main(int argc, char *argv[])
{
    // No display needed: the build machine may have none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    PrepareProcessEnvironment();
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: tevaka-guide <guide.md> <guide.pdf>" << Qt::endl;
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        err << "tevaka-guide: cannot read " << args.at(1) << Qt::endl;
        return 1;
    }
    // "UserGuide.en.md" is English; the guide without a language suffix is Vietnamese.
    const QString lang = QFileInfo(args.at(1)).completeBaseName().endsWith(".en") ? "en" : "vi";
    const QString out = args.at(2);
    // Written beside the target first, so a failed export leaves an older guide whole.
    const QString part = out + ".part";
    QFile::remove(part);

    THtmlView view;
    view.resize(900, 1200);
    view.show();
    int code = 1;
    QObject::connect(&view, &THtmlView::documentComplete, &view, [&](bool ok) {
        if (!ok) {
            err << "tevaka-guide: the page did not load" << Qt::endl;
            QCoreApplication::exit(1);
            return;
        }
        view.savePdf(part, [&](bool saved) {
            if (saved && QFileInfo(part).size() > 0) {
                QFile::remove(out);
                if (QFile::rename(part, out)) {
                    // A document for everyone to read, not the engine's private file mode.
                    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                   | QFile::ReadOther);
                    code = 0;
                }
            }
            if (code != 0)
                err << "tevaka-guide: cannot write " << out << Qt::endl;
            QFile::remove(part);
            QCoreApplication::exit(code);
        });
    }, Qt::SingleShotConnection);
    view.loadHtml(GuidePage(in.readAll(), lang));
    // Never hang a build.
    QTimer::singleShot(120000, &app, [&] {
        err << "tevaka-guide: timed out" << Qt::endl;
        QCoreApplication::exit(1);
    });
    const int result = QApplication::exec();
    return result == 0 ? code : result;
}
