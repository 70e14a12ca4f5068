/*
 * Keeps the program's sound device in one static holder: SuonoAttivo makes a Qt device on first
 * use, and ImpostaSuono swaps in another. The Qt device has no tone generator, so tones fall back
 * to the default beep. A WAVE image is played from a temporary file while a local event loop
 * waits. A file plays on a player kept in Dati, so it can outlive the call.
 */
#include "suite/ui/DispositivoSuono.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#ifdef EVASPRE_HAS_MULTIMEDIA
#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QTimer>
#include <QtEndian>
#endif

namespace {

std::unique_ptr<DispositivoSuono>& SuonoImpostato() {
    static std::unique_ptr<DispositivoSuono> suono;
    return suono;
}

#ifdef EVASPRE_HAS_MULTIMEDIA
bool HaUscitaAudio() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           !QMediaDevices::audioOutputs().isEmpty();
}

// The playing time of a WAVE image, from its byte rate and data size.
int DurataImmagineMs(const QByteArray& immagine) {
    if (immagine.size() < 44) {
        return 0;
    }
    // 44 is the canonical WAVE header, with its byte rate at offset 28. An image of 44 + 88200
    // bytes at 44100 bytes a second gives 88200 * 1000 / 44100 = 2000 ms; the 64-bit product keeps
    // large images from overflowing.
    const auto byteAlSecondo = qFromLittleEndian<quint32>(immagine.constData() + 28);
    if (byteAlSecondo == 0) {
        return 0;
    }
    return static_cast<int>((static_cast<qint64>(immagine.size()) - 44) * 1000 / byteAlSecondo);
}
#endif

}  // namespace

struct DispositivoSuonoQt::Dati {
#ifdef EVASPRE_HAS_MULTIMEDIA
    // The file sound plays on after the call returns, so its player outlives the call.
    std::unique_ptr<QSoundEffect> effettoFile;
#endif
};

DispositivoSuonoQt::DispositivoSuonoQt() : m_dati(std::make_unique<Dati>()) {}
DispositivoSuonoQt::~DispositivoSuonoQt() = default;

void DispositivoSuonoQt::BeepPredefinito() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::beep();
    }
}

int32_t DispositivoSuonoQt::BeepConFrequenza(double) {
    return 0;
}

void DispositivoSuonoQt::Beep(int32_t, int32_t) {
    BeepPredefinito();
}

void DispositivoSuonoQt::SuonaImmagine(const QByteArray& immagine) {
#ifdef EVASPRE_HAS_MULTIMEDIA
    if (!HaUscitaAudio() || immagine.size() <= 44) {
        return;
    }
    // QSoundEffect takes its source as a URL, hence the file. flush puts every byte on disk before
    // the source is set, and the file is deleted when it leaves scope, after stop.
    QTemporaryFile file(QStringLiteral("%1/evaspre-XXXXXX.wav").arg(QDir::tempPath()));
    if (!file.open() || file.write(immagine) != immagine.size() || !file.flush()) {
        return;
    }
    QSoundEffect effetto;
    QEventLoop attesa;
    bool partito = false;
    bool finito = false;
    auto fine = [&] {
        finito = true;
        attesa.quit();
    };
    QObject::connect(&effetto, &QSoundEffect::statusChanged, &attesa, [&] {
        if (effetto.status() == QSoundEffect::Error) {
            fine();
        } else if (effetto.status() == QSoundEffect::Ready && !partito) {
            // partito keeps a second Ready from starting a second play. It also marks the point
            // after which playing turning false means the sound has ended.
            partito = true;
            effetto.play();
        }
    });
    QObject::connect(&effetto, &QSoundEffect::playingChanged, &attesa, [&] {
        if (partito && !effetto.isPlaying()) {
            fine();
        }
    });
    // However the device behaves, the wait ends shortly after the tone would have.
    QTimer::singleShot(DurataImmagineMs(immagine) + 2000, &attesa, fine);
    effetto.setSource(QUrl::fromLocalFile(file.fileName()));
    // A status signal during setSource may already have ended the wait; exec would then block
    // until the timer fires.
    if (!finito) {
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    }
    effetto.stop();
#else
    Q_UNUSED(immagine);
#endif
}

void DispositivoSuonoQt::SuonaFile(const QString& file) {
#ifdef EVASPRE_HAS_MULTIMEDIA
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile() || !HaUscitaAudio()) {
        return;
    }
    auto& effetto = m_dati->effettoFile;
    if (!effetto) {
        effetto = std::make_unique<QSoundEffect>();
    }
    // One player is reused, so a new file cuts off the one still playing.
    effetto->stop();
    effetto->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    effetto->play();
#else
    Q_UNUSED(file);
#endif
}

DispositivoSuono& SuonoAttivo() {
    auto& impostato = SuonoImpostato();
    if (!impostato) {
        impostato = std::make_unique<DispositivoSuonoQt>();
    }
    return *impostato;
}

std::unique_ptr<DispositivoSuono> ImpostaSuono(std::unique_ptr<DispositivoSuono> suono) {
    auto& impostato = SuonoImpostato();
    // Passing null leaves no device set, so the next SuonoAttivo makes a fresh Qt one.
    std::swap(impostato, suono);
    return suono;
}
