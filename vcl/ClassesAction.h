// Stand-in for the VCL's TBasicAction: a command that menu items and controls can share; running
// it runs its OnExecute.
#pragma once

#include "vcl/ClassesComponent.h"

namespace vcl {

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* owner) : TComponent(owner) {}

    // Runs OnExecute; false when there is none to run.
    virtual bool Execute()
    {
        if (!OnExecute)
            return false;
        OnExecute(this);
        return true;
    }

    TNotifyEvent OnExecute;
};

} // namespace vcl
