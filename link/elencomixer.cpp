/*
 * Finds a desk's model name by its model code and sub-code, giving kUnknown for an unlisted pair
 * or a foreign lead byte.
 */
#include "link/elencomixer.h"

namespace olk {

std::string ElencoMixer::ModelName(const uint8_t key[3]) const
{
    if (key[0] != kFileKey && key[0] != command::kHandshakeLead)
        return kUnknown;
    for (const Row& row : kRows)
        if (row.modelCode == key[1] && row.subCode == key[2])
            return row.name;
    return kUnknown;
}

} // namespace olk
