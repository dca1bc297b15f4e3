"""The skin maker: draws test skins and the skinning library's own pictures from one table."""
