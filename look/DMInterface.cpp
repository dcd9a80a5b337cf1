/*
 * Sets up the program-wide look once at start and keeps a user skin for later use. The constructor
 * registers itself in the global InterfaceDM and sets the fonts, the tooltip font, the window icon
 * and the icon theme. LoadUserSkin reads a skin without showing it, and ApplyUserSkin puts the
 * last loaded skin into effect.
 */
#include "look/DMInterface.h"
#include "look/FontAliases.h"
#include "look/FontStyle.h"
#include "look/IconTheme.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

TInterfaceDM *InterfaceDM = nullptr;

TInterfaceDM::TInterfaceDM(QObject *parent) : QObject(parent)
{
    setObjectName("InterfaceDM");
    InterfaceDM = this;
    InstallFontSubstitutes();
    SetSkinCaptionFont("Tahoma", 8);
    QFont hint("Tahoma", 8);
    SetFontQuality(hint);
    QToolTip::setFont(hint);
    // Every window, dialog and message box shows the program's icon.
    Q_INIT_RESOURCE(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/tevaka.svg")));
    IconTheme::ApplyFor(QApplication::palette());
}

TInterfaceDM::~TInterfaceDM()
{
    // Cleared only while it still points here, so destroying an older instance leaves a newer one
    // registered.
    if (InterfaceDM == this)
        InterfaceDM = nullptr;
}

void TInterfaceDM::SetSkinCaptionFont(const QString &family, int pointSize)
{
    SkinCaptionFont = QFont(family, pointSize);
    SetFontQuality(SkinCaptionFont);
}

bool TInterfaceDM::LoadUserSkin(const QString &fileName, const QString &name)
{
    TSkin skin;
    // A failed load keeps the previously loaded skin.
    if (!LoadSkin(fileName, name, skin))
        return false;
    m_skin = skin;
    m_hasSkin = true;
    return true;
}

void TInterfaceDM::ApplyUserSkin()
{
    if (!m_hasSkin)
        return;
    // Platform styles may ignore the palette; Fusion paints with it everywhere.
    if (QApplication::style()->name().compare("fusion", Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(m_skin.palette);
    qApp->setStyleSheet(m_skin.styleSheet);
    IconTheme::ApplyFor(m_skin.palette);
}
