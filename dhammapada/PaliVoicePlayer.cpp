/*
 * A small three-button widget over a QMediaPlayer and its audio output. Both are created on the
 * first Open that finds an audio output and are then reused for every later file. Open sets the
 * source and plays; Close stops and clears the source. Player errors and invalid media both go
 * through Failure, which emits failed() once per opened file. The button states follow the
 * playback state through UpdateButtons.
 */
#include "dhammapada/PaliVoicePlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QHBoxLayout>
#include <QIcon>
#include <QMediaDevices>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

// Checked both when a file is opened and at each Play, because devices can come and go in between.
static bool HasAudioOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }

TPaliVoicePlayer::TPaliVoicePlayer(QWidget *parent) : QWidget(parent)
{
    setObjectName("mpPaliVoice");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Each button takes its icon from the theme, or the style's standard pixmap when the theme has
    // none. Every button is the same fixed size.
    auto button = [&](const char *name, const char *icon, QStyle::StandardPixmap fallback, const char *hint) {
        auto *b = new QToolButton(this);
        b->setToolTip(QString::fromUtf8(hint));
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), style()->standardIcon(fallback)));
        b->setAutoRaise(true);
        b->setFixedSize(26, 24);
        layout->addWidget(b);
        return b;
    };
    btnPlay = button("btnPlayerPlay", "media-playback-start", QStyle::SP_MediaPlay, "Nghe");
    btnPause = button("btnPlayerPause", "media-playback-pause", QStyle::SP_MediaPause, "Tạm dừng");
    btnStop = button("btnPlayerStop", "media-playback-stop", QStyle::SP_MediaStop, "Dừng");
    connect(btnPlay, &QToolButton::clicked, this, &TPaliVoicePlayer::Play);
    // The buttons exist before any player does, so pause and stop do nothing until the first
    // successful Open.
    connect(btnPause, &QToolButton::clicked, this, [this] {
        if (m_player)
            m_player->pause();
    });
    connect(btnStop, &QToolButton::clicked, this, [this] {
        if (m_player)
            m_player->stop();
    });
    // With no player yet, the state counts as stopped and there is no file, so all three buttons
    // start disabled.
    UpdateButtons();
}

bool TPaliVoicePlayer::Open(const QString &fileName)
{
    // The previous file is stopped and let go before the new source is set.
    Close();
    if (!HasAudioOutput())
        return false;
    // The signals are connected only once, when the player is created, so reuse never doubles the
    // handlers.
    if (!m_player) {
        m_output = new QAudioOutput(QMediaDevices::defaultAudioOutput(), this);
        m_player = new QMediaPlayer(this);
        m_player->setObjectName("PaliVoiceMedia");
        m_player->setAudioOutput(m_output);
        // An error and an invalid-media status can both arrive for one file; m_failed lets only
        // the first of them through.
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError)
                Failure();
        });
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                Failure();
        });
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, &TPaliVoicePlayer::UpdateButtons);
    }
    // Cleared for each new file, so that file can report its own failure.
    m_failed = false;
    m_player->setSource(QUrl::fromLocalFile(fileName));
    m_player->setPosition(0);
    m_player->play();
    UpdateButtons();
    return true;
}

void TPaliVoicePlayer::Play()
{
    // A click with no player or no file loaded is ignored.
    if (!m_player || !HasFile())
        return;
    // The device may have gone since the file was opened.
    if (!HasAudioOutput()) {
        m_player->stop();
        Failure();
        return;
    }
    m_player->play();
}

void TPaliVoicePlayer::Close()
{
    // A Close before any Open has nothing to stop.
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
    UpdateButtons();
}

bool TPaliVoicePlayer::HasFile() const { return m_player && !m_player->source().isEmpty(); }

void TPaliVoicePlayer::Failure()
{
    if (m_failed)
        return;
    m_failed = true;
    emit failed();
}

void TPaliVoicePlayer::UpdateButtons()
{
    // Example: while playing, Play is off and Pause and Stop are on. While paused, Play is on when
    // a file is loaded, Pause is off and Stop is on. While stopped, only Play can be on.
    const auto state = m_player ? m_player->playbackState() : QMediaPlayer::StoppedState;
    btnPlay->setEnabled(HasFile() && state != QMediaPlayer::PlayingState);
    btnPause->setEnabled(state == QMediaPlayer::PlayingState);
    btnStop->setEnabled(state != QMediaPlayer::StoppedState);
}
