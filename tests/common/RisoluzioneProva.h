#pragma once
// The screen-resolution setting of a test: a screen of its own without a taskbar, the INI
// files [Risoluzione Video] is read from, and the factors start-up resolves from them; all put
// back when the test ends.

#include "common/GlobaleProva.h"
#include "common/PiattaformaFinta.h"
#include "frame/RisVid.h"
#include "frame/StatoFrame.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

class RisoluzioneProva {
public:
    explicit RisoluzioneProva(int larghezza = 1024, int altezza = 768)
        : m_schermo(InstallaSchermo(larghezza, altezza)) {}
    RisoluzioneProva(const RisoluzioneProva&) = delete;
    RisoluzioneProva& operator=(const RisoluzioneProva&) = delete;

    // Writes the lines as the whole section [Risoluzione Video] of the main INI and resolves
    // the factors as start-up does. False when the file cannot be written.
    bool Ini(const QString& righe) {
        QFile f(gsFileIni);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        f.write(("[Risoluzione Video]\n" + righe + "\n").toUtf8());
        f.close();
        LeggiFattoriRisoluzione();
        return true;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Installato<Schermo, SchermoFinto>> m_schermo;
    GlobaleProva<QString> m_fileIni{gsFileIni, m_dir.filePath(QStringLiteral("brevix.ini"))};
    GlobaleProva<QString> m_fileIniDb{gsFileIniDb, QString()};
    GlobaleProva<double> m_generale{gdRisGenerale, 0};
    GlobaleProva<double> m_persBase{gdRisPersBase, 0};
    GlobaleProva<double> m_msgCom{gdRisMsgCom, 0};
    GlobaleProva<double> m_staVid{gdRisStaVid, 0};
};
