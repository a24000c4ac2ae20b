// CustomerExtensions: questions about a customer asked from outside its pipeline. The spawner
// counts the customers that are not leaving yet with IsServicedOrResigned.
#pragma once

namespace Larkspur::Market::Customers {

class Customer;

class CustomerExtensions {
public:
    // True once the customer's active behaviour is its exiting behaviour (false before it has one).
    static bool IsServicedOrResigned(const Customer& customer);
};

} // namespace Larkspur::Market::Customers
