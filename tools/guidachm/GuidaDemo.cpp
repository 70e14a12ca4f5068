/*
 * Builds the demo help that ScriviFileChm writes. Pagina wraps each body in the same page frame.
 * Button captions in the text go through PulsanteInGuida, so they read as the forms show them. The
 * page list gives the contents order, and the one context id points at the parameter-form page.
 */
#include "guidachm/GuidaDemo.h"

namespace {

// The pages are plain ASCII, accents as HTML entities: any code page reads them alike.
QByteArray Pagina(const char* titolo, const QByteArray& corpo) {
    // The title is placed in both <title> and <h1> without escaping, so it must already be plain
    // text that is valid in HTML.
    return QByteArray(
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=windows-1252\"><title>") +
           titolo + "</title></head><body><h1>" + titolo + "</h1>" + corpo + "</body></html>";
}

}  // namespace

QString DidascaliaVisibile(QStringView didascalia) {
    QString testo;
    for (qsizetype i = 0; i < didascalia.size(); ++i) {
        // A lone "&" is dropped, and so is one at the very end. A doubled one stays as a single
        // "&": "&&Ok" gives "&Ok", and "&Prosegui >>>" gives "Prosegui >>>".
        if (didascalia[i] == u'&') {
            if (i + 1 < didascalia.size() && didascalia[i + 1] == u'&') {
                testo += u'&';
                // Skips the second "&" so it is not read as another access-key marker.
                ++i;
            }
            continue;
        }
        testo += didascalia[i];
    }
    return testo;
}

QByteArray PulsanteInGuida(QStringView didascalia) {
    // Escaping before toLatin1 turns "&", "<" and ">" into ASCII entities. Any character outside
    // Latin-1 would still come out as "?".
    return "&quot;" + DidascaliaVisibile(didascalia).toHtmlEscaped().toLatin1() + "&quot;";
}

GuidaHtml GuidaDemo() {
    GuidaHtml g;
    g.titolo = QStringLiteral("Evasione Preventivi - guida dimostrativa");
    // The page paths carry a leading "/". The links between pages use the bare names
    // ("selezione.htm"), which sit in the same folder.
    g.pagine = {
        {QStringLiteral("/evasione.htm"), QStringLiteral("Evasione Preventivi"),
         Pagina("Evasione Preventivi",
                "<p>Trasforma i preventivi dei clienti in fatture, bolle o ordini, oppure in "
                "movimenti di magazzino con corrispettivo.</p>"
                "<p>Impostare i filtri (anno, clienti, articoli, date, numeri, tipo documento del "
                "preventivo, moneta) e il documento da creare; i pulsanti &quot;...&quot; e i "
                "tasti da F2 a F5 aprono la ricerca dei codici.</p>"
                "<p>Con &quot;Tipo evasione:&quot; Automatica, " +
                    PulsanteInGuida(u"&Ok") +
                    " evade tutti i preventivi scelti dai filtri; con Manuale si apre la <a "
                    "href=\"selezione.htm\">selezione dei preventivi da evadere</a>, un gruppo "
                    "alla volta.</p>"
                    "<p>F1 apre questa pagina, Ctrl+F1 il sommario della guida, Alt+F1 "
                    "l'indice.</p>")},
        {QStringLiteral("/selezione.htm"), QStringLiteral("Selezione preventivi da evadere"),
         Pagina("Selezione preventivi da evadere",
                "<p>Mostra un gruppo di preventivi compatibili alla volta. Spuntare i preventivi, "
                "le righe e le spese da evadere e correggere le quantit&agrave; (mai "
                "negative).</p>"
                "<p>Le righe con taglie e colori (Liv1 e Liv2) si evadono taglia per taglia; " +
                    PulsanteInGuida(u"&Nascondi Livelli") +
                    " le riassume in una riga sola per riga del preventivo (&quot;*liv&quot;) "
                    "e diventa " +
                    PulsanteInGuida(u"&Mostra Livelli") + ", che le mostra di nuovo. " +
                    PulsanteInGuida(u"&Prosegui >>>") + " evade il gruppo e passa al successivo; " +
                    PulsanteInGuida(u"&Annulla") +
                    " chiude la selezione.</p>"
                    "<p>Torna all'<a href=\"evasione.htm\">Evasione Preventivi</a>.</p>")},
    };
    // The target is given as a help project names it, without the leading "/" the page paths have.
    g.mappa = {{kContestoEvasione, QByteArrayLiteral("evasione.htm")}};
    return g;
}
