/*
 * Finds lookup definitions by trimmed name in any case, keeps parameter values under lower-case
 * keys so names match in any case, creates the nested ogComlin set on first request, and makes the
 * TeskAiutoDecod behind the TeskAiuto interface.
 */
#include "suite/ui/TeskAiuto.h"

#include "suite/ui/TeskAiutoDecod.h"

const DefinizioneAiuto* CatalogoAiuti::Trova(const QString& nome) const {
    for (const DefinizioneAiuto& d : aiuti) {
        if (d.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0) {
            return &d;
        }
    }
    return nullptr;
}

Variant ParametriAiuto::ovLeggiPar(const QString& nome) const {
    return m_valori.value(nome.toLower());
}

void ParametriAiuto::ovLeggiPar(const QString& nome, const Variant& valore) {
    m_valori.insert(nome.toLower(), valore);
}

ParametriAiuto& ParametriAiuto::ogComlin() {
    if (!m_comlin) {
        m_comlin = std::make_unique<ParametriAiuto>();
    }
    return *m_comlin;
}

std::unique_ptr<TeskAiuto> CreaTeskAiuto(const CatalogoAiuti& catalogo) {
    return std::make_unique<TeskAiutoDecod>(catalogo);
}
