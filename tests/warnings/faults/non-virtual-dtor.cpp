// SPDX-License-Identifier: MIT
// A class with virtual functions whose destructor is not: deleting a derived object through it
// leaves the derived part undestroyed.
struct Shape {
    virtual int corners() const;
    ~Shape();
};
