// The set-up of a lookup list: a set-up step that fails leaves the previous value, the list
// opens all the same.
#include "company/AiutoCampi.h"
#include "company/AiutoUtilPrg.h"
#include "company/ParametriAzienda.h"
#include "company/ParametriHost.h"
#include "frame/FunVarie.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/Schermo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Numeri.h"
#include "suite/values/SenzaErrori.h"

#include <QApplication>
#include <QLineEdit>

// Image settings of the article lookup, read by LeggiImmagini and kept for the process. An empty
// msImmagini or msImgDove means that part still has to be read.
QString msImmagini;
QString msDirImgArt;
double mdImgRapVertOriz = 0;
bool mbImgDimReali = true;
QString msImgDove;
int32_t mlImgSpazio = 0;

namespace {

constexpr int16_t kValore = 12;

QString Personal(const QString& sezione, const QString& chiave, const QString& predefinito) {
    return LeggiPersonal(sezione, chiave, predefinito).testo();
}

// Any case: g gives "1", f gives "2" and c gives "3". Any other character, including a null one,
// gives the fallback.
QString TipoDaLettera(QChar c, const QString& altrimenti) {
    switch (c.toLower().unicode()) {
        case u'g':
            return QStringLiteral("1");
        case u'c':
            return QStringLiteral("3");
        case u'f':
            return QStringLiteral("2");
        default:
            return altrimenti;
    }
}

// Each half is read only while its marker is empty, so the settings are read again only when a
// marker is still empty.
void LeggiImmagini() {
    if (msImmagini.isEmpty()) {
        msImmagini =
            Personal(QStringLiteral("Articoli"), QStringLiteral("Immagini"), QStringLiteral("N"));
        if (Uguale(msImmagini, QStringLiteral("S"))) {
            QString cartella;
            // When the DirImgArt read answers "0", the folder is read from DirImmagini instead.
            if (LeggiIni(u"Base", u"DirImgArt", QString(), cartella) == u"0") {
                LeggiIni(u"Base", u"DirImmagini", QString(), cartella);
            }
            // A folder of a drive, a share or (here) the root is whole; any other is taken
            // from the database's drive.
            const bool assoluta = cartella.mid(1, 1) == u":" ||
                                  cartella.startsWith(QStringLiteral("\\\\")) ||
                                  cartella.startsWith(u'/');
            if (!assoluta) {
                QString unita;
                LeggiIni(u"Base", u"DriveDB", QString(), unita);
                cartella = UtilDbase::ComponiPercorso(QString(), unita, cartella);
            }
            msDirImgArt = cartella;
        }
    }
    if (msImgDove.isEmpty()) {
        mdImgRapVertOriz = UtilDbase::Valore(Personal(
            QStringLiteral("Articoli"), QStringLiteral("ImgRapVertOriz"), QStringLiteral("0")));
        mbImgDimReali = Uguale(Personal(QStringLiteral("Articoli"), QStringLiteral("ImgDimReali"),
                                        QStringLiteral("S")),
                               QStringLiteral("S"));
        const QString dove =
            Personal(QStringLiteral("Articoli"), QStringLiteral("ImgDove"), QStringLiteral("D"));
        const Schermo& schermo = SchermoAttivo();
        // "A" and "B" put the image above or below, as the margin choice in ImpostaImmagini shows,
        // so the space is measured on the screen height; any other value uses the width.
        const bool verticale =
            Uguale(dove, QStringLiteral("A")) || Uguale(dove, QStringLiteral("B"));
        // Half the screen in twips: 1080 pixels high at 15 twips per pixel gives 8100.
        const double meta = verticale
                                ? schermo.DimensioniPixel().height() * schermo.TwipsPerPixelY() / 2
                                : schermo.DimensioniPixel().width() * schermo.TwipsPerPixelX() / 2;
        // The configured space defaults to 2000 for images above or below and 5000 for side
        // images, and MinMax then sets it against the half screen.
        const int32_t spazio = UtilDbase::Funzione45(
            Personal(QStringLiteral("Articoli"), QStringLiteral("ImgSpazio"),
                     verticale ? QStringLiteral("2000") : QStringLiteral("5000")));
        mlImgSpazio = static_cast<int32_t>(
            UtilDbase::Valore(UtilDbase::MinMax({Variant(meta), Variant(spazio)})));
        // Set last, so a failure above leaves msImgDove empty and the next call reads these
        // settings again.
        msImgDove = dove;
    }
}

// Turns on the image column and passes the folder, ratio and real-size flag. Only the margin on
// the image's side gets mlImgSpazio; the other three keep the 0 that PrepAiuto set.
void ImpostaImmagini(ParametriAiuto& elenco) {
    TeskAiuto& aiuto = ComponenteAiuto();
    LeggiImmagini();
    if (!Uguale(msImmagini, QStringLiteral("S"))) {
        return;
    }
    aiuto.ImpostaValore(QStringLiteral("MostraImg"), kValore, true);
    elenco.ovLeggiPar(QStringLiteral("MostraImg"), true);
    aiuto.ImpostaValore(QStringLiteral("DoveMostraImg"), kValore, msImgDove);
    // "A" is above, "B" below and "S" the left; any other value, including the default "D", puts
    // the image on the right.
    const QString margine = Uguale(msImgDove, QStringLiteral("A"))   ? QStringLiteral("MargSopra")
                            : Uguale(msImgDove, QStringLiteral("B")) ? QStringLiteral("MargSotto")
                            : Uguale(msImgDove, QStringLiteral("S")) ? QStringLiteral("MargSin")
                                                                     : QStringLiteral("MargDestra");
    elenco.ogComlin().ovLeggiPar(margine, mlImgSpazio);
    aiuto.ImpostaValore(QStringLiteral("NomeColImg"), kValore, QStringLiteral("Immagine"));
    aiuto.ImpostaValore(QStringLiteral("DirImgArt"), kValore, msDirImgArt);
    aiuto.ImpostaValore(QStringLiteral("ImgRapVertOriz"), kValore, mdImgRapVertOriz);
    aiuto.ImpostaValore(QStringLiteral("ImgDimReali"), kValore, mbImgDimReali);
}

}  // namespace

// Only codes 113 through 116 count, and only with no shift state.
bool TastoAiuto(int piKeyCode, int piShift) {
    return piShift == 0 && piKeyCode >= 113 && piKeyCode <= 116;
}

// Trace: type "xg", key 114, typed "Fornitore". The x is dropped, g gives base "1" and leaves an
// empty rest. Neither match holds, so TipoDaLettera('F', "1") gives "2". Type "c" with nothing
// typed gives "3".
QString NormValoreAiuto(const QString& psTipo, int16_t piTasto, const QString& psDigitato) {
    const QChar primo = psDigitato.isEmpty() ? QChar() : psDigitato.front();
    const QString k = psTipo.trimmed();
    // A number of zero or more stands. With key 113, a negative type gives "0" for -4 and
    // otherwise drops its first character ("-2" gives "2"). With other keys, the first typed
    // letter decides, and a missing or other letter gives "0".
    if (const auto n = LeggiNumero(k)) {
        if (*n >= 0) {
            return k;
        }
        if (piTasto == 113) {
            return *n == -4 ? QStringLiteral("0") : k.mid(1);
        }
        return TipoDaLettera(primo, QStringLiteral("0"));
    }
    QString resto = k;
    bool x = false;
    // A leading "x" is removed and remembered; with key 113 it makes the answer "0".
    if (resto.startsWith(u'x', Qt::CaseInsensitive)) {
        resto.remove(0, 1);
        x = true;
    }
    QString base = QStringLiteral("0");
    if (!resto.isEmpty()) {
        base = TipoDaLettera(resto.front(), QStringLiteral("0"));
        if (base != u"0") {
            resto.remove(0, 1);
        }
    }
    // With key 113, the rest after a recognised type letter is returned as it is: "g" gives an
    // empty text and "c5" gives "5".
    if (piTasto == 113) {
        return x ? QStringLiteral("0") : resto;
    }
    // The base stands when the rest repeats it, or when the type carried an "x" and its rest
    // equals the first typed character; otherwise the typed letter decides, falling back on the
    // base.
    if ((base != u"0" && resto == base) ||
        (x && !primo.isNull() && resto.compare(QString(primo), Qt::CaseInsensitive) == 0)) {
        return base;
    }
    return TipoDaLettera(primo, base);
}

Variant PrepAiuto(const QString& psTabella, QLineEdit* pcCampo, QWidget* pcDescrizione,
                  int16_t piTasto, const Variant& pvTipo, int16_t& piScelto,
                  const QString& psCampiAgg, const Variant& pvFlag, const QString& psFiltro) {
    // Keys of -1 and below, and 113 through 123, go on; any other key returns an empty value
    // without opening the list.
    if (piTasto > -1 && (piTasto < 113 || piTasto > 123)) {
        return {};
    }
    TeskAiuto& aiuto = ComponenteAiuto();
    const bool conto = Uguale(psTabella, QStringLiteral("Conto"));
    QString chiaveColonne = psTabella + QStringLiteral("Campi");
    // For Conto, the columns key gets the normalised type appended (e.g. "ContoCampi2"), and the
    // two CFHelpRic settings are passed to the search.
    if (conto) {
        SenzaErrori([&] {
            const QString tipo = NormValoreAiuto(pvTipo.isVuotoONull() ? QString() : pvTipo.testo(),
                                                 piTasto, pcCampo ? pcCampo->text() : QString());
            if (tipo != u"0") {
                chiaveColonne += tipo;
            }
        });
        SenzaErrori([&] {
            aiuto.ParametriRicerca().ovLeggiPar(
                QStringLiteral("CFHelpRic11"),
                Personal(QStringLiteral("Tutti"), QStringLiteral("CFHelpRic11"), QString()));
        });
        SenzaErrori([&] {
            aiuto.ParametriRicerca().ovLeggiPar(
                QStringLiteral("CFHelpRic12"),
                Personal(QStringLiteral("Tutti"), QStringLiteral("CFHelpRic12"), QString()));
        });
    }
    QString colonne;
    SenzaErrori([&] {
        colonne = Personal(QStringLiteral("Help"), chiaveColonne, QString());
        // A Conto type without its own column setting falls back on plain "ContoCampi".
        if (conto && UtilDbase::Vuoto(colonne)) {
            colonne =
                Personal(QStringLiteral("Help"), psTabella + QStringLiteral("Campi"), QString());
        }
        // A setting beginning with ",No," (any case) is dropped, so only psCampiAgg remains.
        if (colonne.startsWith(QStringLiteral(",No,"), Qt::CaseInsensitive)) {
            colonne.clear();
        }
    });
    // psCampiAgg is added even when the setting was dropped or could not be read.
    colonne += psCampiAgg;
    SenzaErrori([&] {
        const bool passThrough = Uguale(
            Personal(QStringLiteral("Help"), psTabella + QStringLiteral("SQLPass"), QString()),
            QStringLiteral("S"));
        aiuto.ParametriElenco().ogComlin().ovLeggiPar(QStringLiteral("ForzaPassThrough"),
                                                      passThrough);
    });
    // The search colour becomes the focus colour only while the list is shown; the previous value
    // is put back after MostraAiuto returns.
    const int32_t colBackOk = aiuto.ParametriRicerca().olColBackOk;
    aiuto.ParametriRicerca().olColBackOk = glColGotFocus;
    ParametriAiuto& elenco = aiuto.ParametriElenco();
    // All four margins are zeroed first, so an image margin set by an earlier article lookup does
    // not carry over to this list.
    for (const char* margine : {"MargSopra", "MargSotto", "MargSin", "MargDestra"}) {
        elenco.ogComlin().ovLeggiPar(QString::fromLatin1(margine), 0);
    }
    if (Uguale(psTabella, QStringLiteral("Articolo"))) {
        SenzaErrori([&] { ImpostaImmagini(elenco); });
    } else {
        SenzaErrori([&] {
            aiuto.ImpostaValore(QStringLiteral("MostraImg"), kValore, false);
            elenco.ovLeggiPar(QStringLiteral("MostraImg"), false);
        });
    }
    SenzaErrori([] { NascondiForms(); });

    const Variant risultato =
        aiuto.MostraAiuto(psTabella, pcCampo, pcDescrizione, piTasto, QApplication::activeWindow(),
                          pvTipo, piScelto, pvFlag, colonne, psFiltro);

    aiuto.ParametriRicerca().olColBackOk = colBackOk;
    // Images are switched off after every lookup, so the next list starts without them unless
    // ImpostaImmagini turns them on again.
    aiuto.ImpostaValore(QStringLiteral("MostraImg"), kValore, false);
    elenco.ovLeggiPar(QStringLiteral("MostraImg"), false);
    return risultato;
}
