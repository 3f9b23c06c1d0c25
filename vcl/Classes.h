// Stand-in for the VCL's Classes unit, one header per family of classes.
#pragma once

#include "vcl/ClassesSet.h"
#include "vcl/ClassesComponent.h"
#include "vcl/ClassesCollection.h"
#include "vcl/ClassesLists.h"
#include "vcl/ClassesStreams.h"
#include "vcl/ClassesStrings.h"
