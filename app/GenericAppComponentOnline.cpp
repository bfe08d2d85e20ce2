// The main component's side of the online extras: it owns them and passes
// its buttons' and render's events on.
#include "app/GenericAppComponent.h"

#include "app/OnlineExtras.h"

void GenericAppComponent::startOnlineExtras()
{
    if (onlineExtras != nullptr || getLayout() == nullptr)
        return;
    onlineExtras = std::make_unique<quillet::app::OnlineExtras> (*this);
    onlineExtras->start();
}

void GenericAppComponent::stopOnlineExtras() { onlineExtras.reset(); }

void GenericAppComponent::showNews()
{
    if (onlineExtras != nullptr)
        onlineExtras->showNews();
}

void GenericAppComponent::showNewsletterSignup()
{
    if (onlineExtras != nullptr)
        onlineExtras->showNewsletterSignup();
}

void GenericAppComponent::previewCompleted()
{
    if (onlineExtras != nullptr)
        onlineExtras->previewCompleted();
}
