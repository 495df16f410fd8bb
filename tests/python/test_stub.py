"""The type stub against the module: the same public names, the same
parameters, the same attributes of a result; a docstring on every public
name."""

import ast
import inspect
import os
import unittest
import warnings

import condotto

STUB = os.path.join(os.path.dirname(condotto.__file__), "__init__.pyi")


def stub_tree():
    with open(STUB) as f:
        return ast.parse(f.read())


def public(name):
    return not name.startswith("_") or name == "__version__"


def top_level(tree):
    """name -> node of every public name the stub defines."""
    names = {}
    for node in tree.body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            names[node.target.id] = node
    return {k: v for k, v in names.items() if public(k)}


def members(node):
    """The public attributes and methods a stub class declares."""
    names = set()
    for item in node.body:
        if isinstance(item, ast.FunctionDef):
            names.add(item.name)
        elif isinstance(item, ast.AnnAssign) and isinstance(item.target, ast.Name):
            names.add(item.target.id)
    return {n for n in names if not n.startswith("_")}


def parameters(node):
    """(name, kind) of a stub function's parameters; kind as inspect names it."""
    a = node.args
    out = [(p.arg, "POSITIONAL_OR_KEYWORD") for p in a.args]
    if a.vararg:
        out.append((a.vararg.arg, "VAR_POSITIONAL"))
    out += [(p.arg, "KEYWORD_ONLY") for p in a.kwonlyargs]
    if a.kwarg:
        out.append((a.kwarg.arg, "VAR_KEYWORD"))
    return out


class StubTest(unittest.TestCase):
    def test_the_stub_declares_exactly_the_public_names(self):
        declared = top_level(stub_tree())
        self.assertEqual(set(declared), set(condotto.__all__))
        for name in declared:
            self.assertTrue(hasattr(condotto, name), name)
        typed = os.path.join(os.path.dirname(condotto.__file__), "py.typed")
        self.assertTrue(os.path.isfile(typed))

    def test_functions_take_the_parameters_the_stub_gives(self):
        # Every declaration, each overload of sweep too.
        functions = [n for n in stub_tree().body if isinstance(n, ast.FunctionDef) and public(n.name)]
        self.assertEqual([n.name for n in functions].count("sweep"), 2)
        for node in functions:
            with self.subTest(function=node.name):
                real = [(p.name, p.kind.name) for p in inspect.signature(getattr(condotto, node.name)).parameters.values()]
                stub = parameters(node)
                if node.name == "run":
                    # The stub spells the inputs out; the function takes them all as **inputs.
                    self.assertEqual(real, [("file", "KEYWORD_ONLY"), ("inputs", "VAR_KEYWORD")])
                    given = {n for n, kind in stub if kind == "KEYWORD_ONLY"} - {"file"}
                    self.assertLessEqual(given, set(condotto.input_keys) | {"gas", "shape", "valve"})
                    self.assertIn(("inputs", "VAR_KEYWORD"), stub)
                else:
                    self.assertEqual(stub, real)

    def test_classes_have_the_members_the_stub_declares(self):
        declared = top_level(stub_tree())
        result = condotto.run(length_mm=300, x1_mm=50, x2_mm=200, steps=10)
        instances = {"Result": result, "Fields": result.fields,
                     "RunError": condotto.RunError("m", result, 3), "InputError": condotto.InputError("m", "k"),
                     "IoError": condotto.IoError("m", "f")}
        for name, node in declared.items():
            if not isinstance(node, ast.ClassDef):
                continue
            with self.subTest(cls=name):
                stub = members(node)
                thing = instances.get(name, getattr(condotto, name))
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore", DeprecationWarning)  # x_left, x_right
                    for member in stub:
                        self.assertTrue(hasattr(thing, member), member)
                if name == "Result":
                    self.assertEqual(stub, {n for n in dir(result) if not n.startswith("_")})

    def test_every_public_name_has_a_docstring(self):
        for name in condotto.__all__:
            thing = getattr(condotto, name)
            if isinstance(thing, (str, list)):
                continue
            with self.subTest(name=name):
                self.assertTrue(inspect.getdoc(thing), name)
                if inspect.isclass(thing):
                    for member, value in vars(thing).items():
                        if not member.startswith("_") and (callable(value) or isinstance(value, property)):
                            self.assertTrue(inspect.getdoc(value), f"{name}.{member}")
                elif inspect.isfunction(thing) and inspect.signature(thing).parameters:
                    self.assertIn("Parameters\n----------", inspect.getdoc(thing), name)


if __name__ == "__main__":
    unittest.main()
