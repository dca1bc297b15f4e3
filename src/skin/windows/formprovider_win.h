// The skin provider of the form a control stands on.
#pragma once

class TControl;
class TacProviderBase;

// Walks up the Parent links to the first form and returns its answer to SKINCMD_GETPROVIDER;
// nil without a form or a provider.
TacProviderBase* FindFormProvider(TControl* control);
