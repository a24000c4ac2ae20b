// What a cash desk needs of a client in its queue (customers implement it).
#pragma once

#include <glm/glm.hpp>

namespace Larkspur::Market::Products {
class IProduct;
}

namespace Larkspur::Market::CashDesks {

class CashDesk;

class ICashDeskClient {
public:
    virtual ~ICashDeskClient() = default;
    virtual glm::vec3 Position() const = 0;
    // The product paid for; the client may choose it during this call.
    virtual Products::IProduct* GetProduct() = 0;
    virtual void OnCashServiceStarted(CashDesk& cashDesk) = 0;
    virtual void OnCashServiceFinished(CashDesk& cashDesk) = 0;
    // False once the client's object has been destroyed; the queue drops such clients.
    virtual bool IsAlive() const = 0;
};

} // namespace Larkspur::Market::CashDesks
