// The declared parameter list of an effect as text, for tests that compare it with the list the
// effect panel should show.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "host/pf_api.h"

inline std::string FixedRange(PF_Fixed lo, PF_Fixed hi) { return std::to_string(lo / 65536) + ".." + std::to_string(hi / 65536); }

// One declared definition in the form of the expected list.
inline std::string DescribeParamDef(int index, const PF_ParamDef& d) {
    std::ostringstream s;
    s << index << '|' << d.name << '|';
    switch (d.param_type) {
    case PF_Param_NO_DATA: s << "custom|" << d.ui_width << 'x' << d.ui_height; break;
    case PF_Param_GROUP_START: s << "group"; break;
    case PF_Param_GROUP_END: s << "end"; break;
    case PF_Param_POINT: s << "point|" << d.u.td.x_dephault / 65536 << ',' << d.u.td.y_dephault / 65536; break;
    case PF_Param_CHECKBOX: s << "checkbox|" << int{d.u.bd.dephault}; break;
    case PF_Param_COLOR:
        s << "colour|" << int{d.u.cd.dephault.red} << ',' << int{d.u.cd.dephault.green} << ','
          << int{d.u.cd.dephault.blue};
        break;
    case PF_Param_ANGLE: s << "angle|" << d.u.ad.dephault / 65536; break;
    case PF_Param_POPUP: s << "popup|" << d.u.pd.dephault << '|' << d.u.pd.num_choices << '|' << d.u.pd.namesptr; break;
    case PF_Param_SLIDER:
        s << "slider|" << d.u.sd.dephault << '|' << d.u.sd.valid_min << ".." << d.u.sd.valid_max << '|'
          << d.u.sd.slider_min << ".." << d.u.sd.slider_max;
        break;
    case PF_Param_FIX_SLIDER:
        s << "fixed|" << d.u.fd.dephault / 65536 << '|' << FixedRange(d.u.fd.valid_min, d.u.fd.valid_max) << '|'
          << FixedRange(d.u.fd.slider_min, d.u.fd.slider_max);
        break;
    default: s << "type " << d.param_type; break;
    }
    return s.str();
}

// Interface state of rows 1 and up: '.' live, 'g' greyed, 'F' greyed and folded, 'f' folded only.
inline std::string ParamStates(const std::vector<PF_ParamDef>& params) {
    std::string s;
    for (size_t i = 1; i < params.size(); ++i) {
        const bool grey = (params[i].ui_flags & PF_PUI_DISABLED) != 0;
        const bool fold = (params[i].flags & PF_ParamFlag_COLLAPSE_TWIRLY) != 0;
        s += grey ? (fold ? 'F' : 'g') : (fold ? 'f' : '.');
    }
    return s;
}
