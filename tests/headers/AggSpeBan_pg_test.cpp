// The charge rows on the PostgreSQL server.
#include "SpeseProva.h"

#include <gtest/gtest.h>

namespace {

class SpeseDocumentoPg : public SpeseDocumento {
public:
    SpeseDocumentoPg() : SpeseDocumento(DbProva::Motore::Postgres) {}
};

TEST_F(SpeseDocumentoPg, BancaBolloSostituzione) {
    CasoBancaBolloSostituzione(*this);
}

}  // namespace
