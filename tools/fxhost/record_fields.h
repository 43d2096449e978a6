// The fields of the records the host hands a module and keeps as its own (the input record and
// the parameter definitions), by name, and those a command changed: a module writes only its
// output record and the output layer, and of a definition only its value and change flags.
#pragma once

#include <string>
#include <vector>

#include "host/pf_api.h"

// The input record's fields whose bytes differ between the two copies ("sequence_data",
// "inter.add_param"; a byte of no field as "byte N").
std::vector<std::string> ChangedInputFields(const PF_InData& before, const PF_InData& after);

// The definition's fields (by the type `before` declares) whose bytes differ ("u.sd.valid_max"),
// leaving out what a module may write. That is nothing, or with `valuesWritable` (an event or a
// changed parameter, when the host takes values back) the change flags and the value of its type,
// the value only with PF_ChangeFlag_CHANGED_VALUE set in the change flags.
std::vector<std::string> ChangedParamFields(const PF_ParamDef& before, const PF_ParamDef& after, bool valuesWritable);
