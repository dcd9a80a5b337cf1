/*
 * Tests playback of a verse's Pali recording in the Dhammapada window, against a private
 * PulseAudio server. TNullSink starts that server in a temporary folder, waits for its socket and
 * points PULSE_SERVER at it. initTestCase starts it before anything queries audio devices. Each
 * test then gets a fresh TDhammapadaFixture, so recordings overwritten with UPDATE do not carry
 * into the next test. The tests cover playing to the end, the pause, play and stop buttons,
 * damaged recordings that raise a message, and closing the window during playback.
 */
#include "DhammapadaFixture.h"
#include "dhammapada/PaliVoicePlayer.h"
#include "dhammapada/PhapCu.h"
#include "dhammapada/VerseCards.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// A PulseAudio server of this test alone, with a null sink as its only
// device: the recitation really plays, into nothing.
class TNullSink
{
public:
    bool Start(QString *error)
    {
        const QString socket = m_dir.path() + "/native";
        QDir(m_dir.path()).mkpath("run");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the temporary folder, so the server uses none of the
        // user's own state.
        env.insert("HOME", m_dir.path());
        env.insert("XDG_RUNTIME_DIR", m_dir.path() + "/run");
        env.insert("XDG_CONFIG_HOME", m_dir.path() + "/config");
        // Removed only for the child; this process sets its own value once the socket exists.
        env.remove("PULSE_SERVER");
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // -n skips the default configuration, so only the two loaded modules exist: anonymous
        // access on the private socket and the null sink.
        m_server.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                                      "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                                      "--load=module-null-sink sink_name=tevaka_null"});
        if (!m_server.waitForStarted(10000)) {
            *error = "pulseaudio does not start: " + m_server.errorString();
            return false;
        }
        QDeadlineTimer deadline(15000);
        // The wait ends early if the server exits before it creates the socket.
        while (!QFile::exists(socket) && m_server.state() == QProcess::Running && !deadline.hasExpired())
            QTest::qWait(50);
        if (!QFile::exists(socket)) {
            *error = "pulseaudio gave no socket: " + QString::fromLocal8Bit(m_server.readAll());
            return false;
        }
        // Set in this process, so the later multimedia client connects to this server.
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        return true;
    }
    void Stop()
    {
        // Returns at once when the server is not running, so the destructor's call after
        // cleanupTestCase does nothing.
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        // The server gets 5 s to exit on terminate before it is killed.
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    ~TNullSink() { Stop(); }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

class TestPaliVoice : public QObject
{
    Q_OBJECT
    TNullSink sink;
    // Declared after sink, so the fixture is destroyed first and the server outlives it.
    TDhammapadaFixture fixture;

    static QMediaPlayer *player(TfrmPhapCu &w) { return w.mpPaliVoice->Player(); }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(sink.Start(&error), qPrintable(error));
        // The first look at the devices happens with the sink in place.
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        // Only the null sink may be visible, so playback cannot reach a real device.
        QCOMPARE(outputs.size(), 1);
        QCOMPARE(outputs.first().id(), QByteArray("tevaka_null"));
    }
    void cleanupTestCase() { sink.Stop(); }
    // Each test gets fresh copies of the databases.
    void init() { QVERIFY(fixture.Start()); }
    void cleanup() { fixture.Stop(); }

    void recitationPlaysToItsEnd()
    {
        TfrmPhapCu w;
        w.show();
        // Verse 1 comes with a recording from the sample corpus.
        QCOMPARE(w.gAllPhapCu->CurrentVerse()->NO_PHC, 1);
        w.acPaliSpeak->trigger();
        QVERIFY(w.PlayerShown());
        QVERIFY(player(w));
        QFile file(TfrmPhapCu::VoiceFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The temporary voice file holds exactly verse 1's stored recording.
        QCOMPARE(file.readAll(), TDhammapadaFixture::Voice(1));
        QSignalSpy status(player(w), &QMediaPlayer::mediaStatusChanged);
        // The backend may report the duration late and reset it at the end when
        // the machine is busy: keep the longest it reported while playing.
        qint64 longest = player(w)->duration();
        connect(player(w), &QMediaPlayer::durationChanged, this, [&longest](qint64 d) { longest = qMax(longest, d); });
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->mediaStatus(), QMediaPlayer::EndOfMedia, 15000);
        QVERIFY2(longest > 300, qPrintable(QString::number(longest))); // the sample recording lasts 0.4 s
        QCOMPARE(player(w)->playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(!w.msgPaliVoice);
        QVERIFY(w.PlayerShown());
        // The next recitation overwrites the file and plays again.
        w.gAllPhapCu->SetCurrentIndex(1);
        QVERIFY(!w.PlayerShown());
        w.acPaliSpeak->trigger();
        file.close(); // the file was replaced, not rewritten in place
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), TDhammapadaFixture::Voice(2));
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->mediaStatus(), QMediaPlayer::EndOfMedia, 15000);
        QVERIFY(!w.msgPaliVoice);
    }

    void playerButtons()
    {
        // A longer recording, so that there is time to pause it.
        QByteArray longer;
        // Twelve copies of verse 1's recording are stored back as its recording.
        for (int i = 0; i < 12; ++i)
            longer += TDhammapadaFixture::Voice(1);
        QVERIFY(TDhammapadaFixture::Exec("UPDATE PHAP_CU SET VOICE_PALI = ? WHERE NO_PHC = 1", {longer}));
        TfrmPhapCu w;
        w.show();
        w.acPaliSpeak->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->playbackState(), QMediaPlayer::PlayingState, 10000);
        QVERIFY(w.mpPaliVoice->btnPause->isEnabled());
        w.mpPaliVoice->btnPause->click();
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->playbackState(), QMediaPlayer::PausedState, 10000);
        QVERIFY(w.mpPaliVoice->btnPlay->isEnabled());
        w.mpPaliVoice->btnPlay->click();
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->playbackState(), QMediaPlayer::PlayingState, 10000);
        // After Stop, Play starts again, and the longer recording gets 30 s to reach its end.
        w.mpPaliVoice->btnStop->click();
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->playbackState(), QMediaPlayer::StoppedState, 10000);
        QVERIFY(w.mpPaliVoice->btnPlay->isEnabled());
        w.mpPaliVoice->btnPlay->click();
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->mediaStatus(), QMediaPlayer::EndOfMedia, 30000);
        QVERIFY(!w.msgPaliVoice);
    }

    void damagedRecording_data()
    {
        QTest::addColumn<QByteArray>("recording");
        QByteArray noise(6000, '\0');
        // Fixed arithmetic gives the same bytes on every run.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("noise") << noise;
        QTest::newRow("text") << QByteArray("not a recording at all");
        // An empty row stands for a truncated file; damagedRecording replaces it with the first 40
        // bytes of verse 2's recording.
        QTest::newRow("cut short") << QByteArray();
    }
    void damagedRecording()
    {
        QFETCH(QByteArray, recording);
        if (recording.isEmpty())
            recording = TDhammapadaFixture::Voice(2).left(40); // the first bytes of a real recording
        QVERIFY(TDhammapadaFixture::Exec("UPDATE PHAP_CU SET VOICE_PALI = ? WHERE NO_PHC = 1", {recording}));
        TfrmPhapCu w;
        w.show();
        w.acPaliSpeak->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.msgPaliVoice, 15000);
        QCOMPARE(w.msgPaliVoice->text(), QString::fromUtf8("Không đọc được!"));
        QVERIFY(!w.PlayerShown());
        QTRY_VERIFY(!w.mpPaliVoice->isVisible());
        // The message must be dismissed before the window is used again.
        w.msgPaliVoice->button(QMessageBox::Ok)->click();
        // Still usable: the next verse plays.
        w.gAllPhapCu->SetCurrentIndex(1);
        w.acPaliSpeak->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(player(w)->mediaStatus(), QMediaPlayer::EndOfMedia, 15000);
    }

    void closingWhilePlaying()
    {
        QByteArray longer;
        for (int i = 0; i < 12; ++i)
            longer += TDhammapadaFixture::Voice(1);
        QVERIFY(TDhammapadaFixture::Exec("UPDATE PHAP_CU SET VOICE_PALI = ? WHERE NO_PHC = 1", {longer}));
        // Created on the heap so the player can be checked after reject and before the window is
        // deleted.
        auto *w = new TfrmPhapCu;
        w->show();
        w->acPaliSpeak->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(player(*w)->playbackState(), QMediaPlayer::PlayingState, 10000);
        w->reject();
        // QCOMPARE without retry: playback must already be stopped when reject returns.
        QCOMPARE(player(*w)->playbackState(), QMediaPlayer::StoppedState);
        delete w;
        QVERIFY(QFile::exists(TfrmPhapCu::VoiceFileName())); // the file stays for the next recitation
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // The application object is created after prepareTestEnvironment.
    QApplication app(argc, argv);
    TestPaliVoice t;
    // initTestCase runs once, then init, the test and cleanup for each test slot, and finally
    // cleanupTestCase.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PaliVoice.moc"
