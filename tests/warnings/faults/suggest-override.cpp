// SPDX-License-Identifier: MIT
// An override that does not say so: a change of the base's signature would leave it a new
// function, silently.
struct Shape {
    virtual ~Shape();
    virtual int corners() const;
};

struct Square : Shape {
    int corners() const;
};
