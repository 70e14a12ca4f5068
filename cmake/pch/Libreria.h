// Precompiled for every library of src/: the standard and Qt headers most of them include.
// Only headers that are not ours, so that a missing include of our own still fails.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
