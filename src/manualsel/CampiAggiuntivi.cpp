// The user's extra columns of the selection grids.
#include "manualsel/CampiAggiuntivi.h"

#include "company/ContestoAzienda.h"
#include "suite/db/Schema.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"

#include <QStringList>
#include <exception>
#include <initializer_list>

namespace {

const QString kSezione = QStringLiteral("Preventivi");

// The four pieces of a setting, missing ones empty, later ones dropped.
QStringList Pezzi(const QString& valore) {
    QStringList p = valore.split(u':');
    while (p.size() < 4) {
        p << QString();
    }
    return p.mid(0, 4);
}

// The settings key + 1, 2, 3, ... up to the first empty one.
QStringList LeggiImpostazioni(const ContestoAzienda& az, const QString& chiave) {
    QStringList valori;
    for (int n = 1;; ++n) {
        const Variant v = az.LeggiPersonal(kSezione, chiave + QString::number(n), QString());
        if (UtilDbase::Vuoto(v)) {
            return valori;
        }
        valori << v.testo();
    }
}

// The field as a column of one of the tables, "Table.Column" in the schema's own names; empty
// when it names no column of them. A qualified name must name one of the tables; a bare one
// is the first table's that holds it.
QString ColonnaSql(const Schema& schema, const QString& campo,
                   std::initializer_list<const char*> tabelle) {
    const QString testo = campo.trimmed();
    const qsizetype punto = testo.indexOf(u'.');
    const QString tabella = punto >= 0 ? testo.left(punto) : QString();
    const QString nome = punto >= 0 ? testo.mid(punto + 1) : testo;
    for (const char* t : tabelle) {
        const QString candidata = QString::fromLatin1(t);
        if (punto >= 0 && !Uguale(tabella, candidata)) {
            continue;
        }
        const TabellaSchema* definita = schema.Tabella(candidata);
        const ColonnaTabella* colonna = definita ? schema.Colonna(candidata, nome) : nullptr;
        if (colonna) {
            return definita->nome + u'.' + colonna->nome;
        }
    }
    return {};
}

// The spare columns of PreVenEvaDett by normalised type, in order of use.
struct ColonneLibere {
    int16_t tipo;
    QStringList colonne;
    int usate = 0;
};

}  // namespace

CampiAggiuntivi::CampiAggiuntivi() : m_schema(Schema::Incorporato()) {}

CampiAggiuntivi::CampiAggiuntivi(const Schema& schema) : m_schema(schema) {}

void CampiAggiuntivi::PrepCampiAgg(const ContestoAzienda& az) {
    corpo.clear();
    std::vector<ColonneLibere> libere = {
        {12, {QStringLiteral("AltriMemo")}},
        {4, {QStringLiteral("AltriLong")}},
        {8, {QStringLiteral("AltriData")}},
        {10,
         {QStringLiteral("AltriTesto1"), QStringLiteral("AltriTesto2"),
          QStringLiteral("AltriTesto3")}},
        {7,
         {QStringLiteral("AltriDouble1"), QStringLiteral("AltriDouble2"),
          QStringLiteral("AltriDouble3")}},
    };
    for (const QString& valore : LeggiImpostazioni(az, QStringLiteral("EvaLisCampiAgg"))) {
        const QStringList p = Pezzi(valore);
        const QString campo = ColonnaSql(m_schema, p[0], {"PreVenDett", "PreVenLiv", "Articoli"});
        if (campo.isEmpty()) {
            continue;
        }
        const int16_t tipo = CercaTipo(az, p[0].trimmed());
        for (ColonneLibere& l : libere) {
            if (l.tipo == tipo && l.usate < l.colonne.size()) {
                corpo.push_back({campo, p[1].isEmpty() ? p[0] : p[1], UtilDbase::Funzione45(p[2]),
                                 p[3], tipo, l.colonne[l.usate]});
                ++l.usate;
                break;
            }
        }
    }
}

void CampiAggiuntivi::PrepCampiAggTe(const ContestoAzienda& az) {
    testa.clear();
    for (const QString& valore : LeggiImpostazioni(az, QStringLiteral("EvaLisCampiTeAgg"))) {
        const QStringList p = Pezzi(valore);
        const QString campo = ColonnaSql(m_schema, p[0], {"PreVenTest", "PreVenEvaTest"});
        if (!campo.isEmpty()) {
            // Read by the head query itself: no type, no spare column.
            testa.push_back({campo, p[1].isEmpty() ? p[0] : p[1], UtilDbase::Funzione45(p[2]), p[3],
                             -1, QString()});
        }
    }
}

int16_t CampiAggiuntivi::CercaTipo(const ContestoAzienda& az, const QString& psCampo) const {
    int dao = -1;
    const qsizetype punto = psCampo.indexOf(u'.');
    if (punto >= 0) {
        if (const ColonnaTabella* c =
                m_schema.Colonna(psCampo.left(punto), psCampo.mid(punto + 1))) {
            dao = TipoDao(*c);
        }
    } else {
        QStringList tabelle = {QStringLiteral("OrdVenDett"), QStringLiteral("Articoli")};
        try {
            if (Uguale(az.Host().LeggiParametro(QStringLiteral("Mag.GesTaglie")).testo(),
                       QStringLiteral("S"))) {
                tabelle << QStringLiteral("OrdVenLiv");
            }
        } catch (const std::exception&) {
            // Without the parameter the level table is not searched.
        }
        for (const QString& t : tabelle) {
            if (const ColonnaTabella* c = m_schema.Colonna(t, psCampo)) {
                dao = TipoDao(*c);
                break;
            }
        }
    }
    switch (dao) {
        case -1:
            return -1;
        case 4:
        case 7:
        case 8:
        case 12:
            return static_cast<int16_t>(dao);
        case 1:
        case 2:
        case 3:
        case 9:
        case 16:
            return 4;
        case 11:
            return 12;
        case 5:
        case 6:
        case 17:
        case 19:
        case 20:
        case 21:
            return 7;
        case 22:
        case 23:
            return 8;
        default:
            return 10;
    }
}
