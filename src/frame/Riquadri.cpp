/*
 * Routes every box through one Riquadri, held in a function-local static and created on first use
 * by CreaRiquadri from EVASPRE_UI, or swapped in by ImpostaRiquadri. MsgBoxSistema and
 * InputBoxSistema mask passwords in the text and supply the program's title before asking it.
 * RiquadriAutomatici answers without a screen. Each ask first updates the repeat counter, then
 * consumes the first unused script line whose prefix matches the escaped text, then writes one
 * line through m_scrivi.
 */
#include "frame/Riquadri.h"

#include "frame/RiquadriQt.h"
#include "frame/StatoFrame.h"
#include "suite/db/MascheraPassword.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

std::unique_ptr<Riquadri>& RiquadriImpostati() {
    static std::unique_ptr<Riquadri> riquadri;
    return riquadri;
}

void ScriviSuErrore(const QString& riga) {
    const QByteArray b = (riga + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

QStringList ArgomentiMsgCom::Pulsanti() const {
    // Button 3 is added only when button 2 exists, so "&Ok", no second button and "Esci" as the
    // third give just one button.
    QStringList p{psCom1};
    if (pvCom2) {
        p << *pvCom2;
        if (pvCom3) {
            p << *pvCom3;
        }
    }
    return p;
}

int ArgomentiMsgCom::PulsanteIniziale() const {
    const auto n = Pulsanti().size();
    return piComDefault >= 1 && piComDefault <= n ? piComDefault : 1;
}

QStringList CaptionBox(PulsantiBox pulsanti) {
    switch (pulsanti) {
        case PulsantiBox::Ok:
            return {QStringLiteral("OK")};
        case PulsantiBox::OkAnnulla:
            return {QStringLiteral("OK"), QStringLiteral("Annulla")};
        case PulsantiBox::SiNo:
            return {QStringLiteral("Sì"), QStringLiteral("No")};
        case PulsantiBox::SiNoAnnulla:
            return {QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")};
    }
    return {QStringLiteral("OK")};
}

std::vector<int> RisposteBox(PulsantiBox pulsanti) {
    switch (pulsanti) {
        case PulsantiBox::Ok:
            return {RispOk};
        case PulsantiBox::OkAnnulla:
            return {RispOk, RispAnnulla};
        case PulsantiBox::SiNo:
            return {RispSi, RispNo};
        case PulsantiBox::SiNoAnnulla:
            return {RispSi, RispNo, RispAnnulla};
    }
    return {RispOk};
}

QString TestoRigaUi(const QString& testo) {
    QString t = testo;
    // Backslashes are doubled first so that an inserted "\n" stays distinct from a literal
    // backslash followed by n. CR LF is replaced before a lone CR so that it becomes one "\n" and
    // not two.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    t.replace(u'\r', QStringLiteral("\\n"));
    t.replace(u'\n', QStringLiteral("\\n"));
    return t;
}

RiquadriAutomatici::RiquadriAutomatici(QStringList copione, Scrittore scrivi)
    : m_scrivi(scrivi ? std::move(scrivi) : Scrittore(ScriviSuErrore)) {
    for (QString riga : copione) {
        if (riga.endsWith(u'\r')) {
            riga.chop(1);
        }
        // The split is at the last bar, so a prefix may contain bars: "A|B|2" gives prefix "A|B"
        // and answer "2". The trailing CR of CRLF files has already been dropped, and empty lines
        // or lines without a bar are skipped.
        const qsizetype barra = riga.lastIndexOf(u'|');
        if (riga.isEmpty() || barra < 0) {
            continue;
        }
        m_copione.push_back({riga.left(barra), riga.mid(barra + 1)});
    }
}

std::unique_ptr<RiquadriAutomatici> RiquadriAutomatici::DaFile(const QString& file,
                                                               Scrittore scrivi) {
    QStringList righe;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            righe << in.readLine();
        }
    }
    return std::make_unique<RiquadriAutomatici>(righe, std::move(scrivi));
}

bool RiquadriAutomatici::Ripetuto(const QString& testo) {
    // The m_volte guard makes a first ask of an empty text start at 1, although m_ultimoTesto
    // starts empty. The same text asked three times in a row counts 1, 2, 3, and only the third
    // returns true.
    if (testo == m_ultimoTesto && m_volte > 0) {
        ++m_volte;
    } else {
        m_ultimoTesto = testo;
        m_volte = 1;
    }
    return m_volte >= 3;
}

std::optional<QString> RiquadriAutomatici::DalCopione(const QString& testoScritto) {
    for (Riga& r : m_copione) {
        if (!r.usata && testoScritto.startsWith(r.prefisso)) {
            r.usata = true;
            return r.risposta;
        }
    }
    return std::nullopt;
}

int RiquadriAutomatici::Scegli(const QString& testo, int n, int predefinito) {
    const bool ripetuto = Ripetuto(testo);
    // The repeat is counted before the script is read, so scripted asks count too. A script answer
    // that is not a number in 1..n is still consumed, but it is ignored.
    if (const auto risposta = DalCopione(TestoRigaUi(testo))) {
        bool ok = false;
        const int numero = risposta->trimmed().toInt(&ok);
        if (ok && numero >= 1 && numero <= n) {
            return numero;
        }
    }
    // On a repeat the last button is taken: for SiNoAnnulla, the third ask of the same text takes
    // "Annulla".
    return ripetuto ? n : predefinito;
}

int RiquadriAutomatici::MsgCom(const ArgomentiMsgCom& a) {
    const QStringList pulsanti = a.Pulsanti();
    const int k = Scegli(a.psLabel, static_cast<int>(pulsanti.size()), a.PulsanteIniziale());
    m_scrivi(QStringLiteral("MSGBOX|") + TestoRigaUi(pulsanti[k - 1]) + u'|' +
             TestoRigaUi(a.psLabel));
    return k;
}

int RiquadriAutomatici::MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox,
                               const QString&) {
    const QStringList caption = CaptionBox(pulsanti);
    const int k = Scegli(testo, static_cast<int>(caption.size()), 1);
    m_scrivi(QStringLiteral("MSGBOX|") + caption[k - 1] + u'|' + TestoRigaUi(testo));
    // The answer code is taken at the same index as the caption: SiNo with k = 2 gives RispNo (7).
    return RisposteBox(pulsanti)[static_cast<size_t>(k - 1)];
}

QString RiquadriAutomatici::InputBox(const QString& prompt, const QString&,
                                     const QString& predefinito) {
    const bool ripetuto = Ripetuto(prompt);
    // From the third repeat the default is dropped, and "" means cancelled. A matching script line
    // still overrides both cases.
    QString risposta = ripetuto ? QString() : predefinito;
    if (const auto r = DalCopione(TestoRigaUi(prompt))) {
        risposta = *r;
    }
    m_scrivi(QStringLiteral("INPUTBOX|") + TestoRigaUi(risposta) + u'|' + TestoRigaUi(prompt));
    return risposta;
}

void RiquadriAutomatici::FormMostrata(const QString& nome) {
    m_scrivi(QStringLiteral("FORM|") + nome);
}

std::unique_ptr<Riquadri> CreaRiquadri(const QString& modo) {
    if (modo.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0) {
        return std::make_unique<RiquadriAutomatici>();
    }
    if (modo.startsWith(QStringLiteral("script:"), Qt::CaseInsensitive)) {
        // mid(7) drops the seven characters of "script:". The prefix is matched ignoring case, and
        // the file name is kept as given.
        return RiquadriAutomatici::DaFile(modo.mid(7));
    }
    return std::make_unique<RiquadriQt>();
}

Riquadri& RiquadriAttivi() {
    auto& impostati = RiquadriImpostati();
    if (!impostati) {
        // The environment is read only while nothing is set. After ImpostaRiquadri(nullptr), the
        // next call reads EVASPRE_UI again.
        impostati = CreaRiquadri(qEnvironmentVariable("EVASPRE_UI"));
    }
    return *impostati;
}

std::unique_ptr<Riquadri> ImpostaRiquadri(std::unique_ptr<Riquadri> riquadri) {
    auto& impostati = RiquadriImpostati();
    // The swap hands back the previous holder, which is null if none was created yet.
    std::swap(impostati, riquadri);
    return riquadri;
}

QString TitoloProgramma() {
    return gsTitoloPrg;
}

int MsgBoxSistema(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
                  const std::optional<QString>& titolo) {
    return RiquadriAttivi().MsgBox(MascheraPassword(testo), pulsanti, icona,
                                   titolo.value_or(TitoloProgramma()));
}

QString InputBoxSistema(const QString& prompt, const std::optional<QString>& titolo,
                        const QString& predefinito) {
    return RiquadriAttivi().InputBox(MascheraPassword(prompt), titolo.value_or(TitoloProgramma()),
                                     predefinito);
}

void SegnalaForm(const QString& nome) {
    RiquadriAttivi().FormMostrata(nome);
}
