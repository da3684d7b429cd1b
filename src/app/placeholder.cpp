// The first source file of this folder replaces this one.
