// Nodes of the compiled expression trees, made for the owner of their base type.
#pragma once

#include <memory>
#include <utility>

// What NewNode gives: the node, owned by the first std::unique_ptr of a base it is converted to.
// std::make_unique would instantiate a unique_ptr of every node class (hundreds of operator and
// operand combinations) only to convert it at once; its members then cost a third of the
// trees' compile time in the sanitized build.
template <class D>
class [[nodiscard]] TNewNode {
 public:
  explicit TNewNode(D* node) : FNode(node) {}
  TNewNode(const TNewNode&) = delete;
  TNewNode& operator=(const TNewNode&) = delete;
  ~TNewNode() { delete FNode; }

  template <class B>
  operator std::unique_ptr<B>() && {
    return std::unique_ptr<B>(std::exchange(FNode, nullptr));
  }

 private:
  D* FNode;
};

template <class D, class... A>
TNewNode<D> NewNode(A&&... args) {
  return TNewNode<D>(new D(std::forward<A>(args)...));
}
