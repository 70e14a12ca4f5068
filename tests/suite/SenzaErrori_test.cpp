#include "suite/values/SenzaErrori.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The step runs; what it did before failing stays, the failure goes no further.
TEST(SenzaErrori, EseguePassoEIgnoraCioCheSolleva) {
    int fatti = 0;
    SenzaErrori([&] { ++fatti; });
    EXPECT_EQ(fatti, 1);
    EXPECT_NO_THROW(SenzaErrori([&] {
        ++fatti;
        throw Errore(ErrDatiBloccati, QStringLiteral("bloccato"), QStringLiteral("prova"));
    }));
    EXPECT_NO_THROW(SenzaErrori([&] {
        ++fatti;
        throw std::runtime_error("altro");
    }));
    EXPECT_NO_THROW(SenzaErrori([] { throw 42; }));
    EXPECT_EQ(fatti, 3);
}

}  // namespace
